// The two ways a replay can fail: a script line that cannot be understood or
// carried out (exit 2), and a failure of the program itself (exit 1).
#pragma once

#include <stdexcept>
#include <string>

namespace mp::replay {

class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

class ProgramFailure : public std::runtime_error {
 public:
  explicit ProgramFailure(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace mp::replay
