// The recording's file: whole lines or none, a failure said once and the
// writing stopped, an open that does not wait for a FIFO's reader.
#include "platform/record/script_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mp {
namespace {

namespace fs = std::filesystem;

class ScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() /
               ("mixpaint-script-file-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died may have left a folder under the same process number and test name.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    // A pipe, which no limit on a file's size cuts short.
    int ends[2];
    // The write end stays open during the test, so an empty pipe never reads as ended. Without
    // O_NONBLOCK the last read in Said() would wait forever.
    ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
    m_heard = ends[0];
    // The stream now owns this end: fclose closes it in TearDown, while m_heard needs its own
    // close.
    m_err = fdopen(ends[1], "w");
    ASSERT_NE(m_err, nullptr);
  }
  void TearDown() override {
    std::fclose(m_err);
    close(m_heard);
    fs::remove_all(m_folder);
  }

  // What was said on the error stream since the last time asked.
  [[nodiscard]] std::string Said() const {
    // Text still in the stream's buffer has not reached the pipe and would be missed.
    std::fflush(m_err);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(m_heard, buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path m_folder;
  int m_heard = -1;  // the error stream's other end
  std::FILE* m_err = nullptr;
};

// A file that may grow no further than a limit, as a full file system
// would have it: the write that crosses it puts what fits, the next fails.
class SizeLimit {
 public:
  // The limit holds for the whole process, not for one file, so an object of this type should live
  // no longer than the writes it is meant for.
  explicit SizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    // Left at its default, SIGXFSZ would end the test program before the write could return its
    // error.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);  // the failed write tells instead
    // The hard limit stays as it was. An unprivileged process could not raise it again, and the
    // destructor could not restore the old value.
    const rlimit limit{bytes, m_saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~SizeLimit() {
    // The limit goes back first, so the signal is still ignored for as long as a write could cross
    // it.
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_handler);
  }
  SizeLimit(const SizeLimit&) = delete;
  SizeLimit& operator=(const SizeLimit&) = delete;

 private:
  rlimit m_saved{};
  void (*m_handler)(int) = nullptr;
};

const std::string kLine = "move 100 200 and so on to thirty\n";  // 33 bytes

TEST_F(ScriptFileTest, AFullFileKeepsItsWholeLinesAndTheFailureIsSaidOnce) {
  struct Case {
    const char* what;
    rlim_t limit;
    std::vector<std::string> writes;
    bool fromSignal;
    std::size_t keptLines;
  };
  const std::string five = kLine + kLine + kLine + kLine + kLine;
  // At 33 bytes a line, 100 bytes hold three lines and one byte of the fourth, 99 hold three
  // exactly, and 70 hold two and four bytes of the third. In the last row the three lines take 99
  // bytes, so just the "w" of "wait " fits and must not remain.
  const Case cases[] = {
      {"a write cut short in a line", 100, {five}, false, 3},
      {"a write cut short at a line's end", 99, {five}, false, 3},
      {"writes of whole lines, the last one failing", 70, {kLine, kLine, kLine}, false, 2},
      {"a line in pieces from a signal handler, cut in a piece",
       100,
       {kLine, kLine, kLine, "wait ", "12", "\n"},
       true,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = m_folder / "session.replay";
    // The rows share one path, so the file must start empty at each opening: the third row expects
    // two lines where the second left three.
    std::unique_ptr<ScriptFile> file = ScriptFile::Open(path.string(), m_err);
    ASSERT_NE(file, nullptr);
    {
      const SizeLimit limit(c.limit);
      for (const std::string& text : c.writes) {
        if (c.fromSignal) {
          file->WriteFromSignal(text);
        } else {
          file->Write(text);
        }
      }
      EXPECT_TRUE(file->Stopped());
      // Once stopped, a further write reports failure and adds no second message, which the exact
      // comparison with Said() below would show.
      EXPECT_FALSE(file->Write(kLine));
    }
    std::string kept;
    for (std::size_t i = 0; i < c.keptLines; ++i) kept += kLine;
    EXPECT_EQ(Contents(path), kept);
    // After WriteFromSignal the message names no cause: strerror is not among the functions a
    // signal handler may call.
    const std::string said = c.fromSignal ? "mixpaint: the recording to '" + path.string() +
                                                "' stopped: it could not be written\n"
                                          : "mixpaint: the recording to '" + path.string() +
                                                "' stopped: File too large\n";
    EXPECT_EQ(Said(), said);
  }
}

TEST_F(ScriptFileTest, ADeviceThatTakesNothingStopsTheRecording) {
  // This device opens like a file and fails writes with ENOSPC, so the failure comes at the first
  // line and not at the opening.
  std::unique_ptr<ScriptFile> file = ScriptFile::Open("/dev/full", m_err);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->Write(kLine));
  EXPECT_FALSE(file->Write(kLine));
  EXPECT_EQ(Said(), "mixpaint: the recording to '/dev/full' stopped: No space left on device\n");
}

TEST_F(ScriptFileTest, AFifoIsTakenOnlyWithAReader) {
  const fs::path fifo = m_folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ScriptFile::Open(fifo.string(), m_err), nullptr);
  EXPECT_EQ(Said(), "mixpaint: cannot record to '" + fifo.string() +
                        "': a pipe that nobody reads from; running without recording\n");
  // O_NONBLOCK lets this end open before there is a writer. It has to come before the second Open,
  // which needs a reader present.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    std::unique_ptr<ScriptFile> file = ScriptFile::Open(fifo.string(), m_err);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Write(kLine));
  }
  // One byte more than the line, so that anything written beyond it would show in the count read.
  std::string got(kLine.size() + 1, '\0');
  EXPECT_EQ(read(reader, got.data(), got.size()), static_cast<ssize_t>(kLine.size()));
  got.resize(kLine.size());
  EXPECT_EQ(got, kLine);
  close(reader);
}

}  // namespace
}  // namespace mp
