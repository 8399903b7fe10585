// The recorder's round trip in one process: the program on the headless
// host with its session recorded (RecordingHost, as the real window
// records), driven by a stream of the user's input from the fuzzer's bytes;
// then the recording, read line by line by the replay tool's parser, run by
// the replay tool's runner. The recording must parse, and its replay must
// end in the same state block (the desktop's clipboard and primary
// selection aside: a recording holds them only as the program read them)
// and the same drawing surface, pixel for pixel.
//
// Besides what the headless driver delivers, a key press can type any bytes
// as a layout other than the US one does (the press and its text posted as
// a real window's host would), Space aside.
//
// The input: one byte of set-up (the program target's: bits 0-1 the show
// command, 2-3 the resolution, 4 a decimal comma), then steps, each a
// byte (% 16) and its arguments:
//   0 move X Y        pointer to (4X - 32, 3Y - 32)
//   1 nudge DX DY     pointer by signed bytes
//   2 jump X32 Y32    pointer anywhere an int reaches
//   3 down B / 4 up B mouse button B % 3
//   5 wheel DX DY     signed bytes of notches
//   6 keydown K M / 7 keyup K / 8 key K M   keys of kKeys, modifiers M & 7
//   9 type N BYTES    any bytes typed, N % 33
//   10 layout K M N BYTES   a press of key K that types the bytes
//   11 clipboard N BYTES / 12 primary N BYTES   another program's text
//   13 wait T         5T ms (T < 128) or 50(T - 128) ms
//   14 resize W H     outer size 4W x 3H
//   15 window C       maximize, minimize, restore, activate, deactivate, close (C % 6)
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/driver/headless_driver.h"
#include "platform/host/headless/headless_host.h"
#include "platform/record/recording_host.h"
#include "platform/record/script_file.h"
#include "platform/ui/application.h"
#include "src/main_form.h"
#include "src/program.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/program_run.h"
#include "tools/replay/commands.h"
#include "tools/replay/dump.h"
#include "tools/replay/runner.h"
#include "tools/replay/script_error.h"
#include "tools/replay/script_lexer.h"

namespace {

using mp::Key;
using mp::fuzz::ByteReader;
using mp::fuzz::Require;

// The keys a script names, numbered as the program target numbers them, and
// after them some it cannot name (the recorder leaves those out).
constexpr std::array kKeys{
    Key::Tab,    Key::Enter,  Key::Escape,   Key::Space, Key::Backspace,   Key::Delete,
    Key::Insert, Key::Home,   Key::End,      Key::Left,  Key::Right,       Key::Up,
    Key::Down,   Key::PageUp, Key::PageDown, Key::Shift, Key::Ctrl,        Key::Alt,
    Key::F1,     Key::F2,     Key::F3,       Key::F4,    Key::F5,          Key::F6,
    Key::F7,     Key::F8,     Key::F9,       Key::F10,   Key::F11,         Key::F12,
    Key::A,      Key::B,      Key::C,        Key::D,     Key::E,           Key::F,
    Key::G,      Key::H,      Key::I,        Key::J,     Key::K,           Key::L,
    Key::M,      Key::N,      Key::O,        Key::P,     Key::Q,           Key::R,
    Key::S,      Key::T,      Key::U,        Key::V,     Key::W,           Key::X,
    Key::Y,      Key::Z,      Key::D0,       Key::D1,    Key::D2,          Key::D3,
    Key::D4,     Key::D5,     Key::D6,       Key::D7,    Key::D8,          Key::D9,
    Key::Apps,   Key::Pause,  Key::CapsLock, Key::Clear, Key::PrintScreen,
};

constexpr std::size_t kMaxText = 32;

mp::HeadlessSettings SettingsOf(unsigned setUp) {
  static constexpr std::array kShowCommands{mp::ShowCommand::None, mp::ShowCommand::Normal,
                                            mp::ShowCommand::Maximized,
                                            mp::ShowCommand::MinNoActive};
  static constexpr std::array kPixelsPerInch{96, 120, 144, 96};
  mp::HeadlessSettings settings;
  settings.screen = {1024, 768};
  settings.showCommand = kShowCommands[setUp & 3U];
  settings.pixelsPerInch = kPixelsPerInch[(setUp >> 2U) & 3U];
  if ((setUp & 16U) != 0) settings.decimalSeparator = ",";
  return settings;
}

// The state block without the desktop's own texts.
std::string ProgramState(const std::string& block) {
  std::string kept;
  std::istringstream lines(block);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Clipboard=") || line.starts_with("Primary=")) continue;
    kept += line;
    kept += '\n';
  }
  return kept;
}

std::vector<mp::Pixel> SurfacePixels() {
  const mp::TBitmap* surface = mp::replay::Surface(*Form1);
  if (surface == nullptr) return {};
  std::vector<mp::Pixel> pixels;
  pixels.reserve(
      static_cast<std::size_t>(surface->Width()) * static_cast<std::size_t>(surface->Height()) + 2);
  pixels.push_back(static_cast<mp::Pixel>(surface->Width()));
  pixels.push_back(static_cast<mp::Pixel>(surface->Height()));
  for (int y = 0; y < surface->Height(); ++y) {
    for (int x = 0; x < surface->Width(); ++x)
      pixels.push_back(static_cast<mp::Pixel>(surface->GetPixel(x, y)));
  }
  return pixels;
}

// Where the recording goes: a file of its own, read back at the end.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The program as the real window runs it, recorded.
class RecordedRun {
 public:
  RecordedRun(const mp::HeadlessSettings& settings, std::unique_ptr<mp::ScriptFile> recording)
      : m_host(settings),
        m_recorder(m_host, std::move(recording),
                   mp::RecordedDesktop{.frame = [settings] { return settings.frame; },
                                       .workArea = [settings] { return settings.screen; },
                                       .fontFile = [] { return std::string(); },
                                       .clockRuns = false}),
        m_run(m_recorder, m_host) {}
  RecordedRun(const RecordedRun&) = delete;
  RecordedRun& operator=(const RecordedRun&) = delete;

  // Carries out one step; false for the window's close, which is left to
  // the caller once the state it ends in is taken.
  bool Step(ByteReader& in) {
    mp::HeadlessDriver& drive = m_run.Drive();
    switch (in.Byte() % 16) {
      case 0: {
        const int x = in.Byte() * 4 - 32;
        MoveTo({x, in.Byte() * 3 - 32});
        break;
      }
      case 1: {
        const int dx = in.Signed();
        MoveTo({Nudged(m_pointer.X, dx), Nudged(m_pointer.Y, in.Signed())});
        break;
      }
      case 2: {
        const int x = in.I32();
        MoveTo({x, in.I32()});
        break;
      }
      case 3: {
        const auto button = static_cast<mp::TMouseButton>(in.Byte() % 3);
        if (m_buttons.insert(button).second) drive.Press(button);
        break;
      }
      case 4: {
        const auto button = static_cast<mp::TMouseButton>(in.Byte() % 3);
        if (m_buttons.erase(button) != 0) drive.Release(button);
        break;
      }
      case 5: {
        const int dx = in.Signed();
        drive.Wheel(dx, in.Signed());
        break;
      }
      case 6: {
        const Key key = ReadKey(in);
        drive.KeyDown(key, in.Byte() & 7U, drive.IsDown(key));
        break;
      }
      case 7: {
        const Key key = ReadKey(in);
        if (drive.IsDown(key)) drive.KeyUp(key);
        break;
      }
      case 8: {
        const Key key = ReadKey(in);
        drive.KeyTap(key, in.Byte() & 7U);
        break;
      }
      case 9: drive.Type(in.Text(kMaxText)); break;
      case 10: LayoutKey(in); break;
      case 11: m_host.SetClipboardText(in.Text(kMaxText)); break;
      case 12: m_host.SetClipboardText(mp::Selection::Primary, in.Text(kMaxText)); break;
      case 13: {
        const int t = in.Byte();
        drive.Wait(t < 128 ? t * 5 : (t - 128) * 50);
        break;
      }
      case 14: {
        const int width = in.Byte() * 4;
        drive.Resize(width, in.Byte() * 3);
        break;
      }
      default: return Window(in.Byte() % 6);
    }
    return true;
  }

  void Close() { m_run.Drive().Close(); }

  [[nodiscard]] std::string State() {
    return ProgramState(mp::replay::FormatState(*Form1, m_host, m_run.Calls()));
  }

 private:
  void MoveTo(mp::TPoint p) {
    m_pointer = p;
    m_run.Drive().MoveTo(p.X, p.Y);
  }

  // A key of a layout other than the US one: its press types the bytes.
  void LayoutKey(ByteReader& in) {
    const Key key = ReadKey(in);
    const unsigned mods = in.Byte() & 7U;
    const std::string text = in.Text(kMaxText);
    // A modifier key typing is no layout's; the keyboard goes to the active
    // window. Space is left out: a replay's Space always types a space, so a
    // press of it that types anything else cannot be written, though a
    // focused button acts on the press itself (see the recorder's notes).
    if (mp::ModifierBit(key) != 0 || key == Key::Space || m_run.Drive().IsDown(key) ||
        !m_run.Drive().Active()) {
      return;
    }
    mp::HostEvent press;
    press.type = mp::HostEvent::Type::KeyDown;
    press.key = key;
    mp::HostEvent typed;
    typed.type = mp::HostEvent::Type::Text;
    typed.text = text;
    mp::HostEvent release;
    release.type = mp::HostEvent::Type::KeyUp;
    release.key = key;
    for (mp::HostEvent* e : {&press, &typed, &release}) {
      e->mods = mods | HeldMods();
      m_host.Post(*e);
    }
    m_run.Drive().Pump();
  }

  [[nodiscard]] unsigned HeldMods() const {
    unsigned mods = 0;
    for (const Key k : {Key::Shift, Key::Ctrl, Key::Alt}) {
      if (m_run.Drive().IsDown(k)) mods |= mp::ModifierBit(k);
    }
    return mods;
  }

  bool Window(unsigned command) {
    mp::HeadlessDriver& drive = m_run.Drive();
    switch (command) {
      case 0: drive.Maximize(); break;
      case 1: drive.Minimize(); break;
      case 2: drive.Restore(); break;
      case 3: drive.Activate(); break;
      case 4: drive.Deactivate(); break;
      default: return false;
    }
    return true;
  }

  static int Nudged(int at, int by) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{at} + by, INT32_MIN, INT32_MAX));
  }
  static Key ReadKey(ByteReader& in) { return kKeys[in.Byte() % kKeys.size()]; }

  mp::HeadlessHost m_host;
  mp::RecordingHost m_recorder;
  mp::fuzz::ProgramRun m_run;
  mp::TPoint m_pointer;
  std::set<mp::TMouseButton> m_buttons;
};

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  std::array<char, 4096> chunk{};
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;) {
    text.append(chunk.data(), n);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  const mp::HeadlessSettings settings = SettingsOf(in.Byte());
  const std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
  Require(file != nullptr, "a file for the recording");
  // The recorder closes what it is given: it gets a second handle.
  const int fd = dup(fileno(file.get()));
  Require(fd >= 0, "a handle for the recorder");
  auto recording = std::make_unique<mp::ScriptFile>(fd, "the recording", stderr);

  std::string expected;
  std::vector<mp::Pixel> expectedSurface;
  {
    RecordedRun run(settings, std::move(recording));
    bool closing = false;
    while (!in.AtEnd() && !closing) closing = !run.Step(in);
    expected = run.State();
    expectedSurface = SurfacePixels();
    if (closing) run.Close();
  }
  const std::string script = ReadAll(file.get());

  std::ostringstream out;
  CurrentColor = mp::clBlack;  // the program's global, as a new process has it
  {
    mp::replay::Runner replay(out);
    std::istringstream lines(script);
    std::size_t number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      try {
        const std::optional<mp::replay::ScriptLine> lexed = mp::replay::LexLine(line);
        if (!lexed) continue;
        const mp::replay::Command command = mp::replay::ParseCommand(*lexed);
        if (command.op == mp::replay::Op::Close) break;
        replay.Execute(command);
      } catch (const mp::replay::ScriptError& error) {
        std::fprintf(stderr, "recording line %zu: %s: %s\n", number, line.c_str(), error.what());
        Require(false, "every line of the recording is carried out");
      }
    }
    out.str("");
    replay.Execute(mp::replay::ParseCommand(*mp::replay::LexLine("dump")));
    const std::string got = ProgramState(out.str());
    if (got != expected) {
      std::fprintf(stderr, "recording:\n%s\nrecorded run:\n%s\nreplay:\n%s", script.c_str(),
                   expected.c_str(), got.c_str());
    }
    Require(got == expected, "the replay ends in the state the recorded run did");
    Require(SurfacePixels() == expectedSurface, "the replay draws the surface the run did");
  }
  Form1 = nullptr;
  return 0;
}
