// Running mixpaint-replay as a child process in a scratch folder, as a user
// would: the script as a file, what it prints and how it exits.
#pragma once

#include <filesystem>
#include <string>

namespace mp::testing {

struct ToolRun {
  int exitCode = -1;  // -1: killed by a signal
  std::string out;
  std::string err;
};

// A folder of its own under the system's temporary folder, removed with it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
  // Writes `text` into the file `name` and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path m_path;
};

// Runs `tool ARG` in `dir`, with `input` on its standard input.
ToolRun RunTool(const std::string& tool, const std::string& arg, const std::filesystem::path& dir,
                const std::string& input = {});

}  // namespace mp::testing
