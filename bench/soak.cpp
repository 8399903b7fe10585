// mixpaint-soak [EVENTS]: the whole program on the headless host, fed a
// million events (by default) of what a long session does — strokes with the
// left button, fills with the right, the mixer's bars, numbers typed into the
// spin field — and a table of the time each 100 000 events took and the
// memory the process holds after them. A healthy program shows flat memory
// and the same time for every block.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/driver/headless_driver.h"
#include "platform/host/headless/headless_host.h"
#include "src/program.h"

namespace {

using mp::Key;
using mp::kModCtrl;
using mp::mbLeft;
using mp::mbRight;

constexpr long kBlock = 100000;

// The resident set in MiB, from /proc/self/statm.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

// Counts the events it sends; the drawing surface lies at (64, 88), 369 x 441.
class Session {
 public:
  explicit Session(mp::HeadlessDriver& drive) : m_drive(drive) {}
  [[nodiscard]] long Events() const { return m_events; }

  void Step(std::uint32_t r) {
    switch (r % 8) {
      case 0:
      case 1:
      case 2: Stroke(r); break;
      case 3: Fill(r); break;
      case 4: Mixer(r); break;
      case 5: SpinText(r); break;
      default: Wander(r); break;
    }
  }

 private:
  void Count(long n = 1) { m_events += n; }

  void Stroke(std::uint32_t r) {
    int x = 70 + static_cast<int>(r % 350);
    int y = 95 + static_cast<int>((r >> 9U) % 420);
    m_drive.MoveTo(x, y);
    m_drive.Press(mbLeft);
    for (unsigned i = 0; i < 16; ++i) {
      x += static_cast<int>((r >> i) % 21) - 10;
      y += static_cast<int>((r >> (i + 5U)) % 21) - 10;
      m_drive.MoveTo(x, y);
    }
    m_drive.Release(mbLeft);
    Count(19);
  }

  void Fill(std::uint32_t r) {
    m_drive.Click(mbRight, 70 + static_cast<int>(r % 350), 95 + static_cast<int>(r % 420));
    Count(3);
  }

  void Mixer(std::uint32_t r) {
    // A bar's trough or arrows: red, green, blue.
    m_drive.Click(mbLeft, 610 + static_cast<int>(r % 190), 332 + 40 * static_cast<int>(r % 3));
    Count(3);
  }

  void SpinText(std::uint32_t r) {
    m_drive.Click(mbLeft, 640, 250);
    m_drive.KeyTap(Key::A, kModCtrl);
    m_drive.Type(std::to_string(r % 60));
    Count(6);
  }

  void Wander(std::uint32_t r) {
    m_drive.MoveTo(static_cast<int>(r % 854), static_cast<int>((r >> 10U) % 601));
    m_drive.Wait(static_cast<int>(r % 700));
    Count(2);
  }

  mp::HeadlessDriver& m_drive;
  long m_events = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const long total = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
  if (total <= 0) {
    std::fprintf(stderr, "usage: mixpaint-soak [EVENTS]\n");
    return 2;
  }
  mp::HeadlessHost host;
  const auto app = StartProgram(host, "mixpaint");
  mp::HeadlessDriver drive(host, *app);
  app->ShowMainForm();
  drive.Pump();
  drive.Shown();

  Session session(drive);
  std::uint32_t seed = 12345;
  const double startMiB = ResidentMiB();
  std::printf("%10s %12s %10s\n", "events", "ms/100000", "RSS MiB");
  std::printf("%10d %12s %10.1f\n", 0, "", startMiB);
  long nextReport = kBlock;
  auto blockStart = std::chrono::steady_clock::now();
  double firstBlockMiB = 0;
  double lastMiB = startMiB;
  while (session.Events() < total) {
    seed = seed * 1664525U + 1013904223U;  // the same events on every run
    session.Step(seed >> 4U);
    if (session.Events() >= nextReport) {
      const auto now = std::chrono::steady_clock::now();
      const auto ms = std::chrono::duration<double, std::milli>(now - blockStart).count();
      lastMiB = ResidentMiB();
      if (firstBlockMiB == 0) firstBlockMiB = lastMiB;
      std::printf("%10ld %12.0f %10.1f\n", session.Events(), ms, lastMiB);
      std::fflush(stdout);
      blockStart = now;
      nextReport += kBlock;
    }
  }
  std::printf("pixels presented: %lld\n", host.PresentedPixels());
  // The first block makes what a session makes once (the drawing surface,
  // the glyphs): growth counts from there.
  if (firstBlockMiB > 0) {
    std::printf("memory from the first block to the end: %+.2f %%\n",
                (lastMiB - firstBlockMiB) / firstBlockMiB * 100.0);
  }
  return 0;
}
