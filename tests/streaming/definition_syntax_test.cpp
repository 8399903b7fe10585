// The definition's text read into lines: what a well-formed text gives, and
// a table of malformed texts with the message each fails with.
#include "platform/streaming/definition_syntax.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/streaming/definition_error.h"

namespace mp {
namespace {

using Kind = DefinitionLine::Kind;
using ValueKind = DefinitionValue::Kind;

// One text that uses each kind of line and value, checked by index. Comments and blank lines give
// no entry but still count in the line numbers, so an index and a line number drift apart as the
// text goes on.
TEST(DefinitionSyntax, ReadsObjectsValuesAndEndWithTheirLinesAndDepths) {
  const std::string text =
      "\xEF\xBB\xBF# a comment\n"
      "Form1: TForm1\r\n"
      "  Left = -192\n"
      "\n"
      "  Font.Name = \"MS \\\"Sans\\\" \\\\ Serif\\n\\t\\u0446\"\n"
      "  Caption = \"цвет # not a comment\"\n"
      "  Font.Style = [ fsBold , fsItalic ]\n"
      "    # comments may stand at any indentation\n"
      "  Empty = []\n"
      "  Panel1: TPanel\n"
      "    Color = clBtnFace   \n"
      "    Button1:TButton\n"
      "  Edit1: TEdit\n"
      "end\n"
      "# after the end only comments\n";
  const auto lines = ParseDefinition(text);
  // Fifteen lines of text less three comments and one blank line.
  ASSERT_EQ(lines.size(), 11U);

  EXPECT_EQ(lines[0].kind, Kind::Object);
  EXPECT_EQ(lines[0].line, 2);
  EXPECT_EQ(lines[0].depth, 0);
  EXPECT_EQ(lines[0].name, "Form1");
  // The line ends in \r\n, and the \r must not become part of the class name.
  EXPECT_EQ(lines[0].className, "TForm1");

  EXPECT_EQ(lines[1].property, "Left");
  // Depth counts levels of two spaces, so two spaces give 1 and four give 2.
  EXPECT_EQ(lines[1].depth, 1);
  EXPECT_EQ(lines[1].value.kind, ValueKind::Integer);
  EXPECT_EQ(lines[1].value.integer, -192);

  EXPECT_EQ(lines[2].line, 5);
  EXPECT_EQ(lines[2].property, "Font.Name");
  EXPECT_EQ(lines[2].value.kind, ValueKind::String);
  EXPECT_EQ(lines[2].value.text, "MS \"Sans\" \\ Serif\n\t\xD1\x86");
  // A '#' inside quotes is text and starts no comment.
  EXPECT_EQ(lines[3].value.text, "цвет # not a comment");

  EXPECT_EQ(lines[4].value.kind, ValueKind::Set);
  // Spaces around the brackets, the comma and the names are dropped, while the order of the names
  // is kept.
  EXPECT_EQ(lines[4].value.items, (std::vector<std::string>{"fsBold", "fsItalic"}));
  EXPECT_EQ(lines[5].value.kind, ValueKind::Set);
  // An empty set is still a value of kind Set, distinct from a missing value, which is an error.
  EXPECT_TRUE(lines[5].value.items.empty());

  EXPECT_EQ(lines[6].className, "TPanel");
  EXPECT_EQ(lines[7].value.kind, ValueKind::Name);
  // The spaces after the name in the text are not part of it.
  EXPECT_EQ(lines[7].value.text, "clBtnFace");
  EXPECT_EQ(lines[7].depth, 2);
  // Written as Button1:TButton, so the space after the colon is optional.
  EXPECT_EQ(lines[8].name, "Button1");
  EXPECT_EQ(lines[8].depth, 2);
  EXPECT_EQ(lines[9].name, "Edit1");
  // Going from depth 2 back to 1 needs no closing line; the indentation alone ends Panel1 and its
  // button.
  EXPECT_EQ(lines[9].depth, 1);
  EXPECT_EQ(lines[10].kind, Kind::End);
  EXPECT_EQ(lines[10].line, 14);
}

TEST(DefinitionSyntax, TheDigitsOfAnEscapedCharacterMayBeOfEitherCase) {
  for (const char* escape : {"\\u00C9", "\\u00c9"}) {
    const auto lines =
        ParseDefinition("Form1: TForm1\n  Caption = \"" + std::string(escape) + "\"\nend\n");
    ASSERT_EQ(lines.size(), 3U) << escape;
    // U+00C9 takes two bytes in UTF-8, C3 89, whichever case the hexadecimal digits have.
    EXPECT_EQ(lines[1].value.text, "\xC3\x89") << escape;  // É
  }
}

// A definition and the whole what() it must fail with, "line N: " included. Columns count from 1:
// in the invalid UTF-8 row two spaces, "Caption = " and the quote fill columns 1 to 13, so the bad
// byte stands at 14. That byte, C3, opens a two-byte sequence, and 28 cannot continue it.
struct Malformed {
  const char* text;
  const char* message;
};

// Each text holds one fault; a window line and `end` frame most of them.
const Malformed kMalformed[] = {
    {"", "line 1: the definition is empty"},
    {"# only a comment\n\n", "line 1: the definition is empty"},
    {"Form1: TForm1\n  Left = 1\n", "line 2: the definition stops before its closing 'end'"},
    {"Form1: TForm1\n  Caption = \"For", "line 2: unterminated string: expected a closing '\"'"},
    {"Form1: TForm1\n  Caption = \"a\\", "line 2: unterminated string: expected a closing '\"'"},
    {"Form1: TForm1\n  Caption = \"a\\q\"\nend", "line 2: unknown escape '\\q' in a string"},
    {"Form1: TForm1\n  Caption = \"\\u12\"\nend", "line 2: \\u takes four hexadecimal digits"},
    {"Form1: TForm1\n  Caption = \"\\uD800\"\nend", "line 2: \\uD800 is not a character"},
    {"Form1: TForm1\n  Caption = \"a\tb\"\nend",
     "line 2: a control character in a string (write \\t or \\n)"},
    {"Form1: TForm1\n  Caption = \"\xC3\x28\"\nend", "line 2: invalid UTF-8 at column 14"},
    {"Form1: TForm1\n  Left 64\nend", "line 2: expected '=' after 'Left', found '64'"},
    {"Form1: TForm1\n  Left\nend", "line 2: expected '=' or ':' after 'Left'"},
    {"Form1: TForm1\n  Left =\nend", "line 2: missing value after 'Left ='"},
    {"Form1: TForm1\n  Left = 64 px\nend", "line 2: unexpected 'px' at the end of the line"},
    {"Form1: TForm1\n  Left = 64px\nend", "line 2: unexpected 'px' at the end of the line"},
    {"Form1: TForm1\n  Left = -\nend", "line 2: expected digits after '-'"},
    {"Form1: TForm1\n  Left = 99999999999999999999\nend",
     "line 2: the number 99999999999999999999 is too large"},
    {"Form1: TForm1\n  Left = %\nend",
     "line 2: expected a value (a number, a \"string\", a name or a [set]), found '%'"},
    {"Form1: TForm1\n  Font. = 1\nend", "line 2: expected a name after 'Font.'"},
    {"Form1: TForm1\n  Font.Style = [fsBold\nend", "line 2: unterminated set: expected ']'"},
    {"Form1: TForm1\n  Font.Style = [fsBold,]\nend",
     "line 2: expected a name in the set, found ']'"},
    {"Form1: TForm1\n  Font.Style = [fsBold fsItalic]\nend",
     "line 2: expected ',' or ']' in the set, found 'fsItalic]'"},
    {"Form1: TForm1\n  = 5\nend", "line 2: expected a property or an object, found '='"},
    {"Form1: TForm1\n  Image1:\nend", "line 2: expected a class name after 'Image1:'"},
    {"Form1: TForm1\n  Image1: TImage extra\nend",
     "line 2: unexpected 'extra' at the end of the line"},
    {"Form1: TForm1\n  A.B: TImage\nend", "line 2: an object's name has no dots: 'A.B'"},
    {"Form1: TForm1\n   Left = 1\nend",
     "line 2: indented by 3 spaces: indent two spaces per level"},
    {"Form1: TForm1\n\tLeft = 1\nend", "line 2: a tab in the indentation (indent with spaces)"},
    {"Form1: TForm1\n    Left = 1\nend", "line 2: indented too far: at most 2 spaces here"},
    {"Form1: TForm1\n  Left = 1\n    Top = 1\nend",
     "line 3: indented too far: at most 2 spaces here"},
    {"Left = 1\nend", "line 1: expected the window's line 'Name: Class' first"},
    {"  Form1: TForm1\nend", "line 1: the window's line 'Name: Class' is not indented"},
    {"Form1: TForm1\nLeft = 1\nend", "line 2: a value belongs indented under its object"},
    {"Form1: TForm1\nForm2: TForm2\nend",
     "line 2: a second window 'Form2': a definition holds one"},
    {"Form1: TForm1\n  Image1: TImage\n  Left = 1\nend",
     "line 3: the values of Form1 come before the objects placed on it"},
    {"Form1: TForm1\n  end\n", "line 2: 'end' is not indented"},
    {"Form1: TForm1\nend\n  Left = 1\n", "line 3: text after 'end'"},
    {"Form1: TForm1\nend\nend\n", "line 3: text after 'end'"},
};

// The messages are compared in full, so rewording one in the parser means changing its row here.
// An exception of another type is not caught and fails the test.
TEST(DefinitionSyntax, MalformedTextsFailNamingTheLine) {
  for (const Malformed& m : kMalformed) {
    try {
      (void)ParseDefinition(m.text);
      // Records the failure without leaving the loop, so one run reports every row that goes
      // wrong.
      ADD_FAILURE() << "read without an error: " << m.text;
    } catch (const DefinitionError& error) {
      EXPECT_STREQ(error.what(), m.message) << m.text;
    }
  }
}

// Many cuts leave lines that are well formed in themselves: cut after "Left = 6", the text still
// holds a valid value, only a wrong one. The missing 'end' is what gives such a cut away, which is
// why the definition needs a closing line.
TEST(DefinitionSyntax, NoPrefixOfAWellFormedTextIsTakenForAWholeOne) {
  const std::string text =
      "Form1: TForm1\n  Caption = \"Form1\"\n  Font.Style = [fsBold]\n  Image1: TImage\n"
      "    Left = 64\nend\n";
  // Sizes run from 0 to two less than the full length, so the longest prefix tried ends in "en".
  // One character more completes 'end', which the check after the loop expects to be read.
  for (std::size_t size = 0; size + 1 < text.size(); ++size) {
    EXPECT_THROW((void)ParseDefinition(text.substr(0, size)), DefinitionError) << size;
  }
  EXPECT_NO_THROW((void)ParseDefinition(text.substr(0, text.size() - 1))) << "no final newline";
}

}  // namespace
}  // namespace mp
