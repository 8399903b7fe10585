// The file a recording goes to. It takes whole lines and keeps them whole:
//   - opening does not wait: a FIFO that nobody reads is refused, and said;
//   - every write is checked; at the first failure the file is cut back to
//     its last whole line (a write may have put part of one), the reason is
//     said once, and nothing more is written;
//   - a write from a signal handler keeps the same rules, with a fixed text.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace mp {

class ScriptFile {
 public:
  // Opens `path` for a recording, made empty; nothing, and one line on `err`,
  // when it cannot be.
  static std::unique_ptr<ScriptFile> Open(const std::string& path, std::FILE* err);

  // Writes to `fd`, which it owns from here on, naming `path` on `err`.
  ScriptFile(int fd, std::string path, std::FILE* err);
  ~ScriptFile();
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  // Writes `lines`, each ending in a newline: all of them, or the file keeps
  // only its whole lines and the recording stops (said once on `err`).
  // False once it has stopped.
  bool Write(std::string_view lines);
  // The same from a signal handler, where a line may come in pieces: no
  // allocation, and what is said is fixed.
  void WriteFromSignal(std::string_view text) noexcept;
  [[nodiscard]] bool Stopped() const { return m_stopped; }

 private:
  // Writes `text`, which may also be part of a line the next call ends; on a
  // failure cuts the file back to its whole lines and returns the failure's
  // errno, else 0. Safe in a signal handler.
  int WriteWhole(std::string_view text) noexcept;

  int m_fd;
  std::string m_path;
  std::FILE* m_err;
  int m_errFd;          // m_err's, for a signal handler
  off_t m_written = 0;  // the bytes put in the file
  off_t m_whole = 0;    // those of whole lines
  bool m_stopped = false;
};

}  // namespace mp
