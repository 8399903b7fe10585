// The error a window definition that cannot be read fails with: what() is
// "line N: what is wrong", N counting from 1, or just what is wrong when no
// line is at fault (no definition at all).
#pragma once

#include <stdexcept>
#include <string>

namespace mp {

class DefinitionError : public std::runtime_error {
 public:
  DefinitionError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message),
        m_line(line),
        m_message(message) {}
  explicit DefinitionError(const std::string& message)
      : std::runtime_error(message), m_line(0), m_message(message) {}

  // 0 when no line is at fault.
  [[nodiscard]] int Line() const { return m_line; }
  // The message without its line number.
  [[nodiscard]] const std::string& Message() const { return m_message; }

 private:
  int m_line;
  std::string m_message;
};

}  // namespace mp
