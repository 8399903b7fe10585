/*
 * Runs a program in a temporary folder and collects what it printed and how it ended. RunTool
 * writes the input to a file, forks, points the child's streams at files in the folder, waits for
 * the child and only then reads the output back. The folder must exist before the call and outlive
 * it.
 */
#include "tests/replay/tool_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace mp::testing {

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mixpaint-replay-XXXXXX");
  // mkdtemp replaces the X characters in place, so it needs a writable buffer with a zero at its
  // end.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = buffer.data();
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;  // a folder left behind harms no test
  std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path ScratchDir::Write(const std::string& name, const std::string& text) const {
  const std::filesystem::path path = m_path / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

ToolRun RunTool(const std::string& tool, const std::string& arg, const std::filesystem::path& dir,
                const std::string& input) {
  // The child's three streams are files, so that no pipe can fill up.
  const std::filesystem::path in = dir / ".stdin";
  const std::filesystem::path out = dir / ".stdout";
  const std::filesystem::path err = dir / ".stderr";
  // The temporary stream closes at the end of this statement, so the input is on disk before the
  // child opens it.
  std::ofstream(in, std::ios::binary) << input;

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int fdIn = open(in.c_str(), O_RDONLY);
    const int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The folder is entered last, because a relative `dir` would no longer lead to the files
    // afterwards.
    if (fdIn < 0 || fdOut < 0 || fdErr < 0 || dup2(fdIn, 0) < 0 || dup2(fdOut, 1) < 0 ||
        dup2(fdErr, 2) < 0 || chdir(dir.c_str()) != 0) {
      _exit(127);
    }
    std::vector<char> toolArg(tool.begin(), tool.end());
    toolArg.push_back('\0');
    std::vector<char> scriptArg(arg.begin(), arg.end());
    scriptArg.push_back('\0');
    char* const argv[] = {toolArg.data(), scriptArg.data(), nullptr};
    execv(toolArg.data(), argv);
    // Only reached if execv fails. _exit keeps the child from running the parent's exit handlers
    // and flushing its copied buffers.
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal may interrupt the wait, which then starts again.
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  ToolRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

}  // namespace mp::testing
