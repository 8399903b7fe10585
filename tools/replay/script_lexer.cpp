/*
 * Turns raw script text into values without knowing any command. LexLine separates the command
 * word from the rest and keeps that rest both untouched and split into words, since a text needs
 * its spaces and numbers do not. DecodeText and ParseNumber then work on those pieces and report
 * bad input as a ScriptError.
 */
#include "tools/replay/script_lexer.h"

#include "platform/graphics/characters.h"
#include "tools/replay/script_error.h"

namespace mp::replay {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Runs of spaces yield no empty words, so " 10  20 " gives "10" and "20". A tab does not separate
// words.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

std::optional<ScriptLine> LexLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  // A '#' starts a comment only as the first character after the indent; further on it is ordinary
  // text.
  if (start == line.size() || line[start] == '#') return std::nullopt;
  line.remove_prefix(start);

  ScriptLine out;
  // Only one space is dropped after the command: "type  hi" has the rest " hi" but the single word
  // "hi".
  const std::size_t end = line.find(' ');
  out.command = std::string(line.substr(0, end));
  if (end != std::string_view::npos) {
    out.hasRest = true;
    out.rest = std::string(line.substr(end + 1));
    out.words = SplitWords(out.rest);
  }
  return out;
}

std::string DecodeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    // Must come before the increment below, which would otherwise step past the end.
    if (i + 1 == text.size()) throw ScriptError("TEXT ends in a lone '\\'");
    const char e = text[++i];
    switch (e) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      case '\\': out += '\\'; break;
      case 'x': {
        // Here i is at the 'x'. For \x41 the digits give 4 * 16 + 1 = 65, the letter A, and i then
        // skips both.
        const int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) throw ScriptError("bad escape in TEXT: '\\x' needs two hex digits");
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        throw ScriptError("bad escape in TEXT: '\\" + std::string(1, e) +
                          "' (use \\n \\r \\t \\s \\\\ or \\xNN)");
    }
  }
  return out;
}

std::int64_t ParseNumber(std::string_view word, std::string_view what, std::int64_t min,
                         std::int64_t max) {
  const auto fail = [&]() -> ScriptError {
    return ScriptError(std::string(what) + ": expected a whole number from " + std::to_string(min) +
                       " to " + std::to_string(max) + ", got '" + std::string(word) + "'");
  };
  std::size_t i = 0;
  const bool negative = !word.empty() && word[0] == '-';
  if (negative) ++i;
  // Refuses an empty word and a lone "-".
  if (i == word.size()) throw fail();
  // Accumulated as a negative number, which holds one more value; digits
  // past the range stop at once so that no length overflows.
  constexpr std::int64_t kLimit = -(std::int64_t{1} << 40);
  std::int64_t value = 0;
  for (; i < word.size(); ++i) {
    const char c = word[i];
    if (c < '0' || c > '9') throw fail();
    value = value * 10 - (c - '0');
    // Checked after each digit, so the value before a step is at least -2^40 and ten times that
    // still fits in 64 bits. For "12" it goes 0, -1, -12 and is negated at the end.
    if (value < kLimit) throw fail();
  }
  if (!negative) value = -value;
  if (value < min || value > max) throw fail();
  return value;
}

}  // namespace mp::replay
