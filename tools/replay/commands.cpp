/*
 * Turns one split script line into a Command by finding its first word in a fixed table.
 * ParseCommand checks the word count against the matching row, fills in the operation and the
 * name, then lets the row's parser read the arguments. The parsers index the words without
 * checking, so they depend on that count check having run first. Anything unacceptable found here
 * leaves as a ScriptError, and no half-filled Command reaches the caller. IsSetUp and DragPath
 * answer separate questions about commands that are already parsed.
 */
#include "tools/replay/commands.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/graphics/characters.h"
#include "platform/graphics/utf8.h"
#include "tools/replay/script_error.h"

namespace mp::replay {

namespace {

// Script coordinates may span the whole int range, negative values included, which is why DragPath
// does its arithmetic in 64 bits.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// The cast loses nothing as long as ParseNumber keeps its result between min and max, since both
// bounds are ints.
int Number(const std::string& word, std::string_view what, int min, int max) {
  return static_cast<int>(ParseNumber(word, what, min, max));
}

TMouseButton ButtonFrom(const std::string& word) {
  if (word == "left") return mbLeft;
  if (word == "right") return mbRight;
  if (word == "middle") return mbMiddle;
  throw ScriptError("B: expected left, right or middle, got '" + word + "'");
}

ShowCommand ShowFrom(const std::string& word) {
  if (word == "normal") return ShowCommand::Normal;
  if (word == "maximized") return ShowCommand::Maximized;
  if (word == "minnoactive") return ShowCommand::MinNoActive;
  if (word == "none") return ShowCommand::None;
  throw ScriptError("show: expected normal, maximized, minnoactive or none, got '" + word + "'");
}

// Needs exactly seven characters, a # and three pairs of hex digits, red first. "#FF8000" gives 15
// * 16 + 15 = 255, then 8 * 16 + 0 = 128, then 0.
TColor ColorFrom(const std::string& word) {
  const auto fail = [&] { return ScriptError("expected a colour #RRGGBB, got '" + word + "'"); };
  if (word.size() != 7 || word[0] != '#') throw fail();
  std::array<int, 3> channel{};
  for (std::size_t i = 0; i < 3; ++i) {
    // Pair i sits at offsets 1 + 2i and 2 + 2i, so the pairs are at 1-2, 3-4 and 5-6. The length
    // check above keeps these reads inside the word.
    const int hi = HexDigit(word[1 + 2 * i]);
    const int lo = HexDigit(word[2 + 2 * i]);
    if (hi < 0 || lo < 0) throw fail();
    channel[i] = hi * 16 + lo;
  }
  return RGB(channel[0], channel[1], channel[2]);
}

std::string DecimalFrom(const std::string& word) {
  const std::vector<char32_t> chars = DecodeUtf8(word);
  // The length is counted in code points, not bytes, so a separator that takes several UTF-8 bytes
  // passes, while a letter followed by a combining mark counts as two and is refused. U+FFFD is
  // accepted only if the word holds that character's own encoding; other bytes that decode to it
  // are refused.
  if (chars.size() != 1 || (chars[0] == 0xFFFD && word != EncodeUtf8(0xFFFD))) {
    throw ScriptError("C: expected one character, got '" + word + "'");
  }
  return word;
}

using Parser = void (*)(const ScriptLine& line, Command& c);

struct CommandRow {
  // The views in a row point at string literals, so they stay valid for the whole run and may be
  // handed out by CommandUsages.
  std::string_view name;
  Op op;
  std::string_view usage;
  // How many words may follow the command word; TEXT commands take the
  // rest of the line instead.
  std::size_t minWords;
  std::size_t maxWords;
  bool takesText;
  Parser parse;
};

// ParseCommand calls the row's parser without a null check, so commands without arguments still
// need a function here.
void NoArguments(const ScriptLine& /*line*/, Command& /*c*/) {}

// Appends X, then Y, and needs words[first] and words[first + 1] to exist. A click passes 1
// because the button name comes first.
void ParsePoint(const ScriptLine& line, Command& c, std::size_t first) {
  c.numbers.push_back(Number(line.words[first], "X", kIntMin, kIntMax));
  c.numbers.push_back(Number(line.words[first + 1], "Y", kIntMin, kIntMax));
}

// The arguments of each command.

void ReadDpi(const ScriptLine& l, Command& c) {
  c.numbers.push_back(Number(l.words[0], "N", 1, kMaxPixelsPerInch));
}

void ReadFrame(const ScriptLine& l, Command& c) {
  static constexpr std::array<std::string_view, 4> kNames{"L", "T", "R", "B"};
  for (std::size_t i = 0; i < 4; ++i) {
    c.numbers.push_back(Number(l.words[i], kNames[i], 0, kMaxFrame));
  }
}

// The lower bound is the one difference between the two callers: a screen must be at least 1 by 1,
// while a resize may go down to 0.
void ReadSize(const ScriptLine& l, Command& c, int min) {
  c.numbers.push_back(Number(l.words[0], "W", min, kMaxWindowExtent));
  c.numbers.push_back(Number(l.words[1], "H", min, kMaxWindowExtent));
}

void ReadScreen(const ScriptLine& l, Command& c) {
  ReadSize(l, c, 1);
}
void ReadResize(const ScriptLine& l, Command& c) {
  ReadSize(l, c, 0);
}
void ReadShow(const ScriptLine& l, Command& c) {
  c.show = ShowFrom(l.words[0]);
}
void ReadDecimal(const ScriptLine& l, Command& c) {
  c.text = DecimalFrom(l.words[0]);
}
void ReadFile(const ScriptLine& l, Command& c) {
  c.text = l.words[0];
}
void ReadMove(const ScriptLine& l, Command& c) {
  ParsePoint(l, c, 0);
}
void ReadButton(const ScriptLine& l, Command& c) {
  c.button = ButtonFrom(l.words[0]);
}
// Reads the rest of the line instead of the words, and the word count is not checked for these
// commands, so the text may contain spaces.
void ReadText(const ScriptLine& l, Command& c) {
  c.text = DecodeText(l.rest);
}
void ReadColor(const ScriptLine& l, Command& c) {
  c.color = ColorFrom(l.words[0]);
}

void ReadClick(const ScriptLine& l, Command& c) {
  // The table can only state a range of 1 to 3 words, so a lone X without its Y has to be refused
  // here. With the button alone, numbers stays empty, which tells a click without a position from
  // one at a point.
  if (l.words.size() == 2) throw ScriptError("usage: click left|right|middle [X Y]");
  c.button = ButtonFrom(l.words[0]);
  if (l.words.size() == 3) ParsePoint(l, c, 1);
}

void ReadDrag(const ScriptLine& l, Command& c) {
  static constexpr std::array<std::string_view, 4> kNames{"X1", "Y1", "X2", "Y2"};
  for (std::size_t i = 0; i < 4; ++i) {
    c.numbers.push_back(Number(l.words[i], kNames[i], kIntMin, kIntMax));
  }
  // Without STEPS the count keeps its default of 1, which makes DragPath go to the end point in a
  // single move.
  if (l.words.size() == 5) c.count = Number(l.words[4], "STEPS", 1, kMaxRepeat);
}

void ReadWheel(const ScriptLine& l, Command& c) {
  c.numbers.push_back(Number(l.words[0], "DX", -kMaxRepeat, kMaxRepeat));
  c.numbers.push_back(Number(l.words[1], "DY", -kMaxRepeat, kMaxRepeat));
}

void ReadKey(const ScriptLine& l, Command& c) {
  c.key = ParseKeyCombo(l.words[0]);
  // The test looks at the main key of the combination, not at the modifiers held with it. A
  // modifier pressed as the main key is refused here but accepted by ReadKeyDown, which has no
  // such test.
  if (ModifierBit(c.key.key) != 0) {
    throw ScriptError("'" + l.words[0] + "' is a modifier: hold it with keydown and keyup");
  }
  if (l.words.size() == 2) c.count = Number(l.words[1], "COUNT", 1, kMaxRepeat);
}

void ReadKeyDown(const ScriptLine& l, Command& c) {
  c.key = ParseKeyCombo(l.words[0]);
}

void ReadKeyUp(const ScriptLine& l, Command& c) {
  // The whole word is looked up as one key name, not parsed as a combination. The search for '+'
  // comes after a failed lookup and just picks the clearer message, so a known name that contained
  // a plus would still work.
  const std::optional<Key> key = KeyFromName(l.words[0]);
  if (!key) {
    if (l.words[0].find('+') != std::string::npos) {
      throw ScriptError("keyup takes one key name without modifiers, got '" + l.words[0] + "'");
    }
    throw ScriptError("unknown key '" + l.words[0] + "'");
  }
  c.key.key = *key;
  // Keeps the name as the script wrote it, next to the key it stands for.
  c.text = l.words[0];
}

void ReadWait(const ScriptLine& l, Command& c) {
  c.numbers.push_back(Number(l.words[0], "MS", 0, kMaxWaitMs));
}

void ReadSave(const ScriptLine& l, Command& c) {
  if (l.words[0] == "window") {
    // The table row carries SaveSurface, and this replaces it for a window. That works because
    // ParseCommand sets op before it calls the parser; the other order would undo the change.
    c.op = Op::SaveWindow;
  } else if (l.words[0] != "surface") {
    throw ScriptError("expected save surface FILE or save window FILE, got '" + l.words[0] + "'");
  }
  c.text = l.words[1];
}

// Every command: its word, what it does, how it is written, how many words
// may follow it (TEXT commands take the rest of the line instead).
// The table lives in a function so that the enumerators it names stay inside it.
const auto& Commands() {
  using enum Op;
  // clang-format off
  static constexpr auto kCommands = std::to_array<CommandRow>({
    {"dpi",        Dpi,         "dpi N",                                  1, 1, false, ReadDpi},
    {"frame",      Frame,       "frame L T R B",                          4, 4, false, ReadFrame},
    {"screen",     Screen,      "screen W H",                             2, 2, false, ReadScreen},
    {"show",       Show,        "show normal|maximized|minnoactive|none", 1, 1, false, ReadShow},
    {"decimal",    Decimal,     "decimal C",                              1, 1, false, ReadDecimal},
    {"font",       Font,        "font FILE",                              1, 1, false, ReadFile},
    {"start",      Start,       "start",                                  0, 0, false, NoArguments},
    {"move",       Move,        "move X Y",                               2, 2, false, ReadMove},
    {"down",       Down,        "down left|right|middle",                 1, 1, false, ReadButton},
    {"up",         Up,          "up left|right|middle",                   1, 1, false, ReadButton},
    {"click",      Click,       "click left|right|middle [X Y]",          1, 3, false, ReadClick},
    {"drag",       Drag,        "drag X1 Y1 X2 Y2 [STEPS]",               4, 5, false, ReadDrag},
    {"wheel",      Wheel,       "wheel DX DY",                            2, 2, false, ReadWheel},
    {"key",        Key,         "key [MOD+]...NAME [COUNT]",              1, 2, false, ReadKey},
    {"keydown",    KeyDown,     "keydown [MOD+]...NAME",                  1, 1, false, ReadKeyDown},
    {"keyup",      KeyUp,       "keyup NAME",                             1, 1, false, ReadKeyUp},
    {"type",       Type,        "type TEXT",                              0, 0, true,  ReadText},
    {"clipboard",  Clipboard,   "clipboard TEXT",                         0, 0, true,  ReadText},
    {"primary",    Primary,     "primary TEXT",                           0, 0, true,  ReadText},
    {"wait",       Wait,        "wait MS",                                1, 1, false, ReadWait},
    {"resize",     Resize,      "resize W H",                             2, 2, false, ReadResize},
    {"maximize",   Maximize,    "maximize",                               0, 0, false, NoArguments},
    {"minimize",   Minimize,    "minimize",                               0, 0, false, NoArguments},
    {"restore",    Restore,     "restore",                                0, 0, false, NoArguments},
    {"deactivate", Deactivate,  "deactivate",                             0, 0, false, NoArguments},
    {"activate",   Activate,    "activate",                               0, 0, false, NoArguments},
    {"close",      Close,       "close",                                  0, 0, false, NoArguments},
    {"dump",       Dump,        "dump",                                   0, 0, false, NoArguments},
    {"probe",      Probe,       "probe X Y",                              2, 2, false, ReadMove},
    {"count",      Count,       "count #RRGGBB",                          1, 1, false, ReadColor},
    {"save",       SaveSurface, "save surface|window FILE",               2, 2, false, ReadSave},
  });
  // clang-format on
  return kCommands;
}

}  // namespace

std::vector<std::string_view> CommandUsages() {
  std::vector<std::string_view> usages;
  for (const CommandRow& row : Commands()) usages.emplace_back(row.usage);
  return usages;
}

// Start is not counted as set-up, and a new operation falls into the default and is refused as
// set-up until it is listed here.
bool IsSetUp(Op op) {
  switch (op) {
    case Op::Dpi:
    case Op::Frame:
    case Op::Screen:
    case Op::Show:
    case Op::Decimal:
    case Op::Font: return true;
    default: return false;
  }
}

std::vector<TPoint> DragPath(TPoint from, TPoint to, int steps) {
  // num / den to the nearest integer, halves away from zero (den > 0).
  const auto roundDiv = [](std::int64_t num, std::int64_t den) {
    // Works on the absolute value and puts the sign back afterwards, because integer division
    // truncates towards zero. For -5 / 2 it computes (5 * 2 + 2) / 4 = 3 and returns -3.
    const std::int64_t q = ((num < 0 ? -num : num) * 2 + den) / (2 * den);
    return static_cast<int>(num < 0 ? -q : q);
  };
  std::vector<TPoint> path;
  // A step count below 1 is treated as 1, so the path has at least one point and the divisor stays
  // positive.
  const std::int64_t n = steps < 1 ? 1 : steps;
  for (std::int64_t i = 1; i <= n; ++i) {
    // Each point is computed from both ends instead of from the previous point, so rounding errors
    // do not add up and the last point is exactly `to`. The start is left out. From 0 to 10 in 4
    // steps the values are 3, 5, 8 and 10, since 2.5 and 7.5 round up.
    path.push_back({roundDiv(std::int64_t{from.X} * (n - i) + std::int64_t{to.X} * i, n),
                    roundDiv(std::int64_t{from.Y} * (n - i) + std::int64_t{to.Y} * i, n)});
  }
  return path;
}

Command ParseCommand(const ScriptLine& line) {
  for (const CommandRow& row : Commands()) {
    // The match is exact, so case matters, and the first row with the name decides: after a match
    // the function returns or throws.
    if (row.name != line.command) continue;
    const std::size_t n = line.words.size();
    // This check guards the unchecked indexing in the parsers, so minWords must cover each word a
    // parser reads unconditionally.
    if (!row.takesText && (n < row.minWords || n > row.maxWords)) {
      throw ScriptError("usage: " + std::string(row.usage));
    }
    Command c;
    c.op = row.op;
    c.name = line.command;
    row.parse(line, c);
    return c;
  }
  throw ScriptError("unknown command '" + line.command + "'");
}

}  // namespace mp::replay
