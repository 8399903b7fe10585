// The recorder over a host whose clock runs: what it gathers in memory never
// makes the program wait past its own next timer, and a crash writes out
// the event being handled with the time it came at.
#include "platform/record/recording_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"

namespace mp {
namespace {

namespace fs = std::filesystem;

// The headless host, telling which deadlines the recorder waited for.
class WatchedHost final : public Host {
 public:
  void CreateWindow(const WindowRequest& request) override { m_inner.CreateWindow(request); }
  void ShowWindow(WindowState state, bool activate) override {
    m_inner.ShowWindow(state, activate);
  }
  [[nodiscard]] WindowGeometry Geometry() const override { return m_inner.Geometry(); }
  void Present(const PixelView& frame, std::span<const TRect> dirty) override {
    m_inner.Present(frame, dirty);
  }
  std::optional<HostEvent> WaitEvent(std::optional<std::int64_t> deadlineMs) override {
    waitedUntil.push_back(deadlineMs);
    return m_inner.WaitEvent(deadlineMs);
  }
  [[nodiscard]] std::int64_t NowMs() const override { return m_inner.NowMs(); }
  void SetPointer(bool captured, CursorShape shape) override {
    m_inner.SetPointer(captured, shape);
  }
  std::optional<std::string> ClipboardText(Selection which) override {
    return m_inner.ClipboardText(which);
  }
  void SetClipboardText(Selection which, const std::string& text) override {
    m_inner.SetClipboardText(which, text);
  }
  void Beep() override {}
  [[nodiscard]] HostEnvironment Environment() const override { return m_inner.Environment(); }
  void MessageBox(const std::string& caption, const std::string& text) override {
    m_inner.MessageBox(caption, text);
  }

  // An event the window system sends at `atMs` on its clock.
  void Send(HostEvent::Type type, std::int64_t atMs) {
    m_inner.SetNow(atMs);
    HostEvent e;
    e.type = type;
    m_inner.Post(e);
  }

  std::vector<std::optional<std::int64_t>> waitedUntil;

 private:
  HeadlessHost m_inner;
};

class RecordingHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = fs::temp_directory_path() /
             ("mixpaint-recording-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".replay");
  }
  void TearDown() override { fs::remove(m_path); }

  [[nodiscard]] std::unique_ptr<RecordingHost> Record(WatchedHost& real) const {
    const int fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0);
    RecordedDesktop desktop;
    desktop.clockRuns = true;
    return std::make_unique<RecordingHost>(real, std::make_unique<ScriptFile>(fd, m_path, stderr),
                                           std::move(desktop));
  }
  [[nodiscard]] std::string Recorded() const {
    std::ifstream in(m_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Two window commands a quarter of a second apart, each handled in turn.
  static void HandleTwoEvents(WatchedHost& real, RecordingHost& recorder) {
    real.Send(HostEvent::Type::Deactivate, 0);
    ASSERT_TRUE(recorder.WaitEvent(std::nullopt));
    real.Send(HostEvent::Type::Activate, 250);
    ASSERT_TRUE(recorder.WaitEvent(std::nullopt));  // the first one's lines are out
  }

  fs::path m_path;
};

// Lines gathered for the next write hold back no timer: the real host is
// asked to wake at the program's own deadline when that comes first.
TEST_F(RecordingHostTest, WhatWaitsToBeWrittenNeverDelaysATimer) {
  WatchedHost real;
  auto recorder = Record(real);
  HandleTwoEvents(real, *recorder);
  real.waitedUntil.clear();
  EXPECT_FALSE(recorder->WaitEvent(real.NowMs() + 50));  // a caret's blink, say
  ASSERT_FALSE(real.waitedUntil.empty());
  EXPECT_EQ(real.waitedUntil.front(), real.NowMs() + 50);
}

// A crash while the second event is handled: the file holds the script up
// to that event, its `wait` and its lines, as the recording would have
// written them had the program gone on.
TEST_F(RecordingHostTest, ACrashWritesTheEventInHandWithItsTime) {
  std::string expected;
  {
    WatchedHost real;
    auto recorder = Record(real);
    HandleTwoEvents(real, *recorder);
    recorder->WaitEvent(real.NowMs());  // writes the second one's lines
    recorder.reset();
    expected = Recorded();
    expected.erase(expected.find("# Take away"));
  }
  ASSERT_NE(expected.find("wait 250\nactivate\n"), std::string::npos) << expected;

  EXPECT_EXIT(
      {
        WatchedHost real;
        auto recorder = Record(real);
        recorder->WriteOutOnCrash();
        HandleTwoEvents(real, *recorder);
        std::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(Recorded(), expected);

  // With no event in hand the recording is written out once, as it stands.
  EXPECT_EXIT(
      {
        WatchedHost real;
        auto recorder = Record(real);
        recorder->WriteOutOnCrash();
        HandleTwoEvents(real, *recorder);
        recorder->WaitEvent(real.NowMs());  // the second one's lines too
        std::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(Recorded(), expected);
}

}  // namespace
}  // namespace mp
