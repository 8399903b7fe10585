// The text of a window definition, read into its lines. The format:
//
//   # a comment                      (blank lines and comments are skipped)
//   Form1: TForm1                    an object: `Name: Class`
//     Left = 192                     its values: `Property = value`
//     Font.Name = "MS Sans Serif"    a dotted name sets a part (the font)
//     Image1: TImage                 an object placed on it, after its values
//       OnMouseDown = Image1MouseDown
//   end                              the definition is complete
//
// Indentation is two spaces per level, spaces only. One object stands at the
// top. Values are integers (-11), strings in double quotes (UTF-8, with the
// escapes \" \\ \n \t \uXXXX), names (clBtnFace, true) and sets of names
// ([], [fsBold, fsItalic]). This layer checks the form of each line; what
// the names mean is the reader's business.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mp {

struct DefinitionValue {
  enum class Kind { Integer, String, Name, Set };
  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  std::string text;                // a string's content or a name
  std::vector<std::string> items;  // a set's names, in written order
};

// "an integer", "a string", "a name", "a set": for messages.
[[nodiscard]] const char* DescribeKind(DefinitionValue::Kind kind);

struct DefinitionLine {
  enum class Kind { Object, Value, End };
  Kind kind = Kind::Object;
  int line = 0;   // 1-based line number in the text
  int depth = 0;  // nesting level: 0 for the window and for `end`
  // Object: its name and class. Value: the (dotted) property and the value.
  std::string name;
  std::string className;
  std::string property;
  DefinitionValue value;
};

// The definition's significant lines in order, the last one `end`. Throws
// DefinitionError naming the line for anything malformed, and for an empty
// definition or one that stops before its `end`.
[[nodiscard]] std::vector<DefinitionLine> ParseDefinition(std::string_view text);

}  // namespace mp
