// Reading replay scripts without running anything: lines, TEXT escapes,
// numbers, key combinations, drag paths, quoting, and PNG files.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/script_words.h"
#include "tests/replay/tool_process.h"
#include "tools/replay/commands.h"
#include "tools/replay/key_names.h"
#include "tools/replay/png_writer.h"
#include "tools/replay/script_error.h"
#include "tools/replay/script_lexer.h"
#include "tools/replay/text_quote.h"

namespace mp::replay {
namespace {

// Calls the script reader's functions directly, with no child process and no window. LexLine cuts
// a line into its command, its words and the rest of its text, and ParseCommand turns that into a
// Command. DecodeText, ParseNumber and ParseKeyCombo are tried on their own, with good input and
// with input that must throw ScriptError. The writing side is checked by reading back: escaped
// texts and key names go through the matching reader, and PNG files through libpng.
TEST(ReplayLexer, CommentsAndBlankLinesAreNoCommands) {
  for (const char* line : {"", "   ", "\t", "# a comment", "   # indented", "\r", "#"}) {
    EXPECT_FALSE(LexLine(line).has_value()) << "'" << line << "'";
  }
}

// Spaces around and between words are dropped together with the carriage return, so the words come
// out bare.
TEST(ReplayLexer, WordsAndTheRestOfTheLine) {
  const auto line = LexLine("  move  10 -20 \r");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->command, "move");
  EXPECT_EQ(line->words, (std::vector<std::string>{"10", "-20"}));
  // A TEXT keeps every space after the single one that follows the command.
  const auto text = LexLine("type  a # b ");
  ASSERT_TRUE(text);
  // Of the two spaces after the command the first separates and the second belongs to the text.
  // The # does not start a comment here, because it is not the first thing on the line.
  EXPECT_EQ(text->rest, " a # b ");
  const auto bare = LexLine("type");
  ASSERT_TRUE(bare);
  // A command with nothing behind it is marked by hasRest.
  EXPECT_FALSE(bare->hasRest);
}

TEST(ReplayLexer, TextEscapes) {
  struct Case {
    const char* text;
    // This is a std::string because one result holds a zero byte. The case that ends in \x00
    // passes the length 4, or the text would stop after three characters.
    std::string decoded;
  };
  // Each backslash is doubled for C++. The entry "\\\\n" is therefore the script text \\n, which
  // decodes to a backslash and the letter n, not to a newline.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"a\\nb\\rc\\td", "a\nb\rc\td"},
      {"ends in space\\s", "ends in space "},
      {"back\\\\slash", "back\\slash"},
      {"\\x41\\x7a\\xFF\\x00", std::string("Az\xFF\0", 4)},
      {"\\\\n", "\\n"},
      {"\xD1\x86\xD0\xB2\xD0\xB5\xD1\x82", "\xD1\x86\xD0\xB2\xD0\xB5\xD1\x82"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeText(c.text), c.decoded) << c.text;
  // The list has a lone backslash at the end, unknown letters and \x with fewer than two hex
  // digits. "\\N" fails although \n is known, so the case of the letter counts.
  for (const char* bad : {"\\", "abc\\", "\\q", "\\N", "\\x", "\\x4", "\\x4g", "\\u0041"}) {
    EXPECT_THROW(DecodeText(bad), ScriptError) << bad;
  }
}

TEST(ReplayLexer, NumbersAreDecimalIntegersInRange) {
  EXPECT_EQ(ParseNumber("0", "N", -5, 5), 0);
  EXPECT_EQ(ParseNumber("-5", "N", -5, 5), -5);
  // Leading zeros are allowed and do not make the number octal.
  EXPECT_EQ(ParseNumber("007", "N", 0, 10), 7);
  EXPECT_EQ(ParseNumber("-2147483648", "X", INT32_MIN, INT32_MAX), INT32_MIN);
  EXPECT_EQ(ParseNumber("2147483647", "X", INT32_MIN, INT32_MAX), INT32_MAX);
  // With the full 32-bit range as limits, the three long numbers fail by their value and the
  // others by their form.
  for (const char* bad : {"", "-", "+1", "1.5", "1,5", "0x10", "1e3", " 1", "1 ", "--1", "six",
                          "2147483648", "-2147483649", "99999999999999999999999999"}) {
    EXPECT_THROW(ParseNumber(bad, "X", INT32_MIN, INT32_MAX), ScriptError) << bad;
  }
  try {
    ParseNumber("11", "STEPS", 1, 10);
    // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_STREQ(e.what(), "STEPS: expected a whole number from 1 to 10, got '11'");
  }
}

TEST(ReplayKeys, NamesAndCombinations) {
  struct Case {
    const char* word;
    Key key;
    unsigned mods;
  };
  // The last part of a combination is the key, even if it is a modifier: "ctrl+shift" is the key
  // Shift with only ctrl held. F10 and F4 are worked out from F1, which relies on the codes of the
  // function keys being consecutive.
  const Case cases[] = {
      {"Tab", Key::Tab, 0},
      {"PageDown", Key::PageDown, 0},
      {"F1", Key::F1, 0},
      {"F10", KeyFromCode(KeyCode(Key::F1) + 9), 0},
      {"F12", Key::F12, 0},
      {"A", Key::A, 0},
      {"Z", Key::Z, 0},
      {"0", Key::D0, 0},
      {"9", Key::D9, 0},
      {"shift", Key::Shift, 0},
      {"ctrl+shift+Home", Key::Home, kModCtrl | kModShift},
      {"alt+F4", KeyFromCode(KeyCode(Key::F1) + 3), kModAlt},
      {"ctrl+shift", Key::Shift, kModCtrl},
  };
  for (const Case& c : cases) {
    const KeyCombo combo = ParseKeyCombo(c.word);
    EXPECT_EQ(combo.key, c.key) << c.word;
    EXPECT_EQ(combo.mods, c.mods) << c.word;
  }
  // Names are matched exactly, so "a", "tab" and "Shift" fail where "A", "Tab" and "shift" are
  // known. A part before the last must be a modifier, may not be repeated and may not be empty, as
  // it is in "ctrl++A".
  for (const char* bad : {"a", "tab", "F0", "F13", "F01", "AB", "10", "Shift", "meta+A",
                          "ctrl+ctrl+A", "ctrl+", "+A", "A+B", "ctrl++A", ""}) {
    EXPECT_THROW(ParseKeyCombo(bad), ScriptError) << bad;
  }
}

// What a recording writes reads back as it was: every key a script can
// name, and texts with every kind of escape.
TEST(ReplayWords, RecordedNamesAndTextsReadBack) {
  // Going through all 256 codes covers named keys without a list to keep up to date. Codes without
  // a name are passed over.
  for (int code = 0; code < 256; ++code) {
    const Key key = KeyFromCode(code);
    if (const std::optional<std::string> name = script::NameOfKey(key)) {
      EXPECT_EQ(KeyFromName(*name), key) << *name;
    }
  }
  EXPECT_FALSE(script::NameOfKey(Key::Comma));
  EXPECT_FALSE(script::NameOfKey(Key::CapsLock));
  for (const std::string& text :
       {std::string(" a b "), std::string("\\n\n"), std::string("\n\r\t\x7F"),
        std::string("\0\x01 ", 3), std::string("\xE2\x82\xAC\xFF"), std::string(" ")}) {
    const std::string escaped = script::EscapeText(text);
    // A raw line break would end the script line in the middle of the text.
    EXPECT_EQ(escaped.find_first_of(std::string("\n\r", 2)), std::string::npos) << escaped;
    // A space at the end must be written as an escape. Calling back() needs a string that is not
    // empty, so keep the empty text out of this list.
    EXPECT_NE(escaped.back(), ' ') << escaped;
    EXPECT_EQ(DecodeText(escaped), text) << escaped;
  }
}

TEST(ReplayCommands, ParsedForms) {
  // The result of LexLine is used unchecked, so this helper may only be given lines that hold a
  // command.
  const auto parse = [](const char* text) { return ParseCommand(*LexLine(text)); };
  const Command drag = parse("drag 1 2 3 4");
  EXPECT_EQ(drag.op, Op::Drag);
  EXPECT_EQ(drag.numbers, (std::vector<int>{1, 2, 3, 4}));
  // Without STEPS a drag has one step.
  EXPECT_EQ(drag.count, 1);
  EXPECT_EQ(parse("drag 1 2 3 4 7").count, 7);
  EXPECT_TRUE(parse("click right").numbers.empty());
  EXPECT_EQ(parse("click middle -1 2").numbers, (std::vector<int>{-1, 2}));
  EXPECT_EQ(parse("click middle -1 2").button, mbMiddle);
  // Lower-case hex digits are accepted: ff is 255, 80 is 128 and 00 is 0.
  EXPECT_EQ(parse("count #ff8000").color, RGB(255, 128, 0));
  EXPECT_EQ(parse("save window out.png").op, Op::SaveWindow);
  EXPECT_EQ(parse("save surface out.png").text, "out.png");
  EXPECT_EQ(parse("show minnoactive").show, ShowCommand::MinNoActive);
  EXPECT_EQ(parse("decimal ,").text, ",");
  EXPECT_EQ(parse("type \\s\\x41").text, " A");
  EXPECT_EQ(parse("clipboard").text, "");
  EXPECT_EQ(parse("key ctrl+V 3").count, 3);
  EXPECT_TRUE(IsSetUp(parse("font f.ttf").op));
  EXPECT_FALSE(IsSetUp(parse("start").op));
}

// The path leaves out the start and ends exactly on the target. From (0, 0) to (10, -10) in 4
// steps x passes 2.5, 5, 7.5 and 10, which gives 3, 5, 8 and 10. In the last case the distance is
// 4294967295, too large for a 32-bit int, and the middle of -0.5 becomes -1.
TEST(ReplayCommands, DragPathRoundsEachPoint) {
  struct Case {
    TPoint from, to;
    int steps;
    std::vector<TPoint> path;
  };
  const Case cases[] = {
      {{0, 0}, {10, 0}, 1, {{10, 0}}},
      {{0, 0}, {10, -10}, 4, {{3, -3}, {5, -5}, {8, -8}, {10, -10}}},
      {{1, 1}, {0, 0}, 2, {{1, 1}, {0, 0}}},  // 0.5 rounds away from zero
      {{-1, 5}, {0, 5}, 2, {{-1, 5}, {0, 5}}},
      {{5, 5}, {5, 5}, 3, {{5, 5}, {5, 5}, {5, 5}}},
      {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, 2, {{-1, -1}, {INT32_MAX, INT32_MIN}}},
  };
  for (const Case& c : cases) EXPECT_EQ(DragPath(c.from, c.to, c.steps), c.path);
}

TEST(ReplayQuote, ControlCharactersQuotesAndInvalidBytes) {
  struct Case {
    std::string text;
    const char* quoted;
  };
  // Valid UTF-8 passes through unchanged, while control characters and bytes that are not valid
  // UTF-8 become \x and two upper-case hex digits. Quotes and backslashes get a backslash in
  // front, so the end of the text stays recognisable.
  const Case cases[] = {
      {"", "\"\""},
      {"12", "\"12\""},
      {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
      {"a\nb\r\t\x1B\x7F", "\"a\\x0Ab\\x0D\\x09\\x1B\\x7F\""},
      {std::string("\0", 1), "\"\\x00\""},
      {"\xD1\x86\xD0\xB2\xD0\xB5\xD1\x82", "\"\xD1\x86\xD0\xB2\xD0\xB5\xD1\x82\""},
      {"\xFF\xC3", "\"\\xFF\\xC3\""},           // a stray byte, a cut sequence
      {"\xC0\x80", "\"\\xC0\\x80\""},           // an overlong form
      {"\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteText(c.text), c.quoted);
}

TEST(ReplayPng, WritesRgbPixelsThatReadBack) {
  const testing::ScratchDir dir;
  std::vector<Pixel> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  const PixelView view{pixels.data(), 3, 2, 3};
  const std::string path = (dir.Path() / "out.png").string();
  WritePng(path, view);

  png_image image;
  // libpng wants the structure zeroed and its version set before reading begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
  EXPECT_EQ(image.width, 3U);
  EXPECT_EQ(image.height, 2U);
  EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0U);
  // The format has to be chosen before PNG_IMAGE_SIZE, which depends on it: 3 by 2 pixels of three
  // bytes make 18.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
  // Red comes first, so the pixel 0x123456 must read back as 0x12, 0x34, 0x56. A swap of red and
  // blue would show at once.
  const std::vector<png_byte> expected = {255,  0,    0,    0,   255, 0,   0, 0, 255,
                                          0x12, 0x34, 0x56, 255, 255, 255, 0, 0, 0};
  EXPECT_EQ(rgb, expected);
}

// Three different causes must end in the same exception: a folder that does not exist, a path that
// is itself a folder, and a view without pixels at a path that could be written.
TEST(ReplayPng, AnUnwritablePathIsAnError) {
  const testing::ScratchDir dir;
  std::vector<Pixel> pixel = {0};
  const PixelView view{pixel.data(), 1, 1, 1};
  EXPECT_THROW(WritePng((dir.Path() / "no" / "such" / "x.png").string(), view), ScriptError);
  EXPECT_THROW(WritePng(dir.Path().string(), view), ScriptError);
  EXPECT_THROW(WritePng((dir.Path() / "empty.png").string(), PixelView{}), ScriptError);
}

}  // namespace
}  // namespace mp::replay
