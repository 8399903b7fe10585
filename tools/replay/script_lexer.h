// Reading one script line: comments and blank lines, the command word, the
// words after it, a TEXT with its escapes, and decimal numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mp::replay {

struct ScriptLine {
  std::string command;             // the first word
  std::vector<std::string> words;  // the words after it
  std::string rest;                // everything after the single space after the command word
  bool hasRest = false;            // false when nothing followed the command word
};

// Nothing for a comment or a blank line. A trailing carriage return (a file
// with CRLF line ends) is not part of the line.
std::optional<ScriptLine> LexLine(std::string_view line);

// Decodes \n \r \t \s \\ and \xNN; any other escape throws ScriptError.
std::string DecodeText(std::string_view text);

// A decimal integer ("-" allowed, nothing else) within [min, max]; throws
// ScriptError naming `what` otherwise.
std::int64_t ParseNumber(std::string_view word, std::string_view what, std::int64_t min,
                         std::int64_t max);

}  // namespace mp::replay
