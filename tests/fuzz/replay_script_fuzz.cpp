// The replay script reader on any text, line by line as the tool reads a
// script: the lexer's pieces fit the line, a command that parses is carried
// out within the limits the script may ask for, and the TEXT escapes and
// decimal numbers read as written.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"
#include "tools/replay/commands.h"
#include "tools/replay/script_error.h"
#include "tools/replay/script_lexer.h"

namespace {

using mp::fuzz::Require;
namespace replay = mp::replay;

// Pieces are compared by content, not position: `find` proves that a word occurs somewhere in the
// rest, not that the words keep their order.
void CheckLexed(std::string_view line, const replay::ScriptLine& lexed) {
  Require(!lexed.command.empty() && lexed.command.find(' ') == std::string::npos,
          "the command word is one word");
  Require(line.find(lexed.command) != std::string_view::npos, "the command word is in the line");
  Require(lexed.hasRest || lexed.words.empty(), "words follow only with a rest");
  for (const std::string& word : lexed.words) {
    Require(!word.empty() && word.find(' ') == std::string::npos, "a word holds no space");
    Require(lexed.rest.find(word) != std::string::npos, "a word is in the rest");
  }
}

// A decimal number read against the standard library's reading of it.
void CheckNumber(const std::string& word) {
  // The limits are those of 32 bits but held in 64, so 2147483648 is read in full and then refused
  // by comparison instead of overflowing.
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::int64_t expected = 0;
  // `from_chars` stops at the first character that is no digit, so "12a" succeeds with `end` short
  // of the word's end; the `end` test turns that down. It takes a leading "-" but no "+", so "+5"
  // must be refused by `ParseNumber` too.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), expected);
  const bool valid = error == std::errc{} && end == word.data() + word.size() && expected >= kMin &&
                     expected <= kMax;
  // Both outcomes are held to `valid`. `Require` aborts rather than throws, so a failure inside
  // the `try` cannot land in the handler below.
  try {
    const std::int64_t read = replay::ParseNumber(word, "N", kMin, kMax);
    Require(valid && read == expected, "a number reads as its decimal digits say");
  } catch (const replay::ScriptError&) {
    Require(!valid, "a decimal number within the range reads");
  }
}

// Any bytes written with the escapes decode back to themselves.
void CheckTextEscapes(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    // Through `unsigned char`, byte 0xC3 gives the digit indexes 12 and 3 and becomes \xc3; a
    // signed `char` would be negative here and index outside `kDigits`.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      escaped += "\\\\";
    } else if (byte < 0x20 || byte >= 0x7F) {
      static constexpr char kDigits[] = "0123456789abcdef";
      escaped += "\\x";
      escaped += kDigits[byte >> 4U];
      escaped += kDigits[byte & 0xFU];
    } else {
      escaped += c;
    }
  }
  Require(replay::DecodeText(escaped) == text, "escaped text decodes back to itself");
}

void CheckCommand(const replay::ScriptLine& lexed, const replay::Command& c) {
  Require(c.name == lexed.command, "a command keeps its word");
  Require(c.count >= 1 && c.count <= replay::kMaxRepeat, "a repeat count is within its limit");
  if (c.op == replay::Op::Drag) {
    const mp::TPoint from{c.numbers[0], c.numbers[1]};
    const mp::TPoint to{c.numbers[2], c.numbers[3]};
    // The count was checked to be at least 1 above, and the size must equal it before `back()` is
    // called, which an empty path would not allow.
    const auto path = replay::DragPath(from, to, c.count);
    Require(static_cast<int>(path.size()) == c.count, "a drag moves in its number of steps");
    Require(path.back() == to, "a drag ends where it says");
    for (const mp::TPoint p : path) {
      Require(p.X >= std::min(from.X, to.X) && p.X <= std::max(from.X, to.X) &&
                  p.Y >= std::min(from.Y, to.Y) && p.Y <= std::max(from.Y, to.Y),
              "a drag stays between its ends");
    }
  }
  if (c.op == replay::Op::Resize || c.op == replay::Op::Screen) {
    Require(c.numbers[0] <= replay::kMaxWindowExtent && c.numbers[1] <= replay::kMaxWindowExtent,
            "a window size is within its limit");
  }
  if (c.op == replay::Op::Wait) {
    Require(c.numbers[0] >= 0 && c.numbers[0] <= replay::kMaxWaitMs, "a wait is within its limit");
  }
}

void CheckLine(std::string_view line) {
  // Lexing stands outside the `try`: only `ParseCommand` may refuse a line with a `ScriptError`,
  // and one thrown here would end the process.
  const auto lexed = replay::LexLine(line);
  if (!lexed) return;
  CheckLexed(line, *lexed);
  // A word that starts otherwise is no number at its first character.
  for (const std::string& word : lexed->words) {
    if (word.find_first_of("+-0123456789") == 0) CheckNumber(word);
  }
  try {
    CheckCommand(*lexed, replay::ParseCommand(*lexed));
  } catch (const replay::ScriptError& error) {
    Require(!std::string_view(error.what()).empty(), "a script error says what is wrong");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = mp::fuzz::AsText(data, size);
  // `<=` lets an empty text, or the place after a final newline, count as one empty line. For
  // "a\nb" the lines start at 0 and 2, then `pos` becomes 4, past the size of 3, and the loop
  // ends.
  for (std::size_t pos = 0; pos <= text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    CheckLine(text.substr(pos, end - pos));
    pos = end + 1;
  }
  // The escapes are tried on the whole input, so newlines take part as \x0a.
  CheckTextEscapes(text);
  return 0;
}
