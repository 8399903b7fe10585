#include "platform/record/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace mp {

namespace {

// Why `path` could not be opened, errno telling.
std::string OpenFailure(const std::string& path) {
  const int error = errno;
  struct stat info {};
  if (error == ENXIO && stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
    return "a pipe that nobody reads from";
  }
  return std::strerror(error);
}

// Only what may be called in a signal handler.
void Say(int fd, std::string_view text) noexcept {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

std::unique_ptr<ScriptFile> ScriptFile::Open(const std::string& path, std::FILE* err) {
  // Without waiting: a FIFO with no reader would hold the program before its
  // window appears.
  constexpr mode_t kReadableByAll = 0666;  // less the user's umask
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
           kReadableByAll);
  if (fd < 0) {
    std::fprintf(err, "mixpaint: cannot record to '%s': %s; running without recording\n",
                 path.c_str(), OpenFailure(path).c_str());
    return nullptr;
  }
  // Once open, a write waits for a reader that is there (a pipe's) rather
  // than fail while it catches up; a file's never waits anyway.
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<ScriptFile>(fd, path, err);
}

ScriptFile::ScriptFile(int fd, std::string path, std::FILE* err)
    : m_fd(fd), m_path(std::move(path)), m_err(err), m_errFd(fileno(err)) {}

ScriptFile::~ScriptFile() {
  // Some file systems tell only at the close that the last lines did not fit.
  if (close(m_fd) != 0 && !m_stopped) {
    std::fprintf(m_err, "mixpaint: the recording to '%s' stopped: %s\n", m_path.c_str(),
                 std::strerror(errno));
  }
}

bool ScriptFile::Write(std::string_view lines) {
  if (m_stopped) return false;
  if (const int error = WriteWhole(lines); error != 0) {
    m_stopped = true;
    std::fprintf(m_err, "mixpaint: the recording to '%s' stopped: %s\n", m_path.c_str(),
                 std::strerror(error));
    return false;
  }
  return true;
}

void ScriptFile::WriteFromSignal(std::string_view text) noexcept {
  if (m_stopped || WriteWhole(text) == 0) return;
  m_stopped = true;
  Say(m_errFd, "mixpaint: the recording to '");
  Say(m_errFd, m_path);
  Say(m_errFd, "' stopped: it could not be written\n");
}

int ScriptFile::WriteWhole(std::string_view text) noexcept {
  while (!text.empty()) {
    const ssize_t n = ::write(m_fd, text.data(), text.size());
    if (n > 0) {
      const std::string_view put = text.substr(0, static_cast<std::size_t>(n));
      if (const std::size_t end = put.rfind('\n'); end != std::string_view::npos) {
        m_whole = m_written + static_cast<off_t>(end + 1);
      }
      m_written += n;
      text.remove_prefix(put.size());
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int error = n < 0 ? errno : EIO;
    // A line that went in part is taken back (where the file can be cut:
    // a pipe's reader has it already, and the cut fails).
    if (m_written != m_whole && ftruncate(m_fd, m_whole) == 0) m_written = m_whole;
    return error;
  }
  return 0;
}

}  // namespace mp
