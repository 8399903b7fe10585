// The whole program on the headless host, driven by a stream of the user's
// input read from the fuzzer's bytes through the headless driver: pointer
// moves, button presses and releases, the wheel, keys, typed text, the
// clipboard and the primary selection, window sizes and commands, and the
// clock. After every event:
// - no control holds the capture once every button is up;
// - the drawing surface, once made, keeps its size;
// - the state block is well formed, and no error reached a message box.
//
// Each input starts the program afresh: a new application object, the
// window built from its definition, shown and painted. What stays from one
// input to the next is what the process loads once (the fonts, the platform's
// classes) and the headless host, one for each set-up, restarted between
// inputs so that the screen's memory is not mapped again for every input.
// The first input of each set-up runs on a new host, and every later one
// must start in the same state as that one did (a finding reproduces alone).
//
// The input: one byte of set-up, then events, each an operation byte and its
// arguments (the seeds are behaviour scripts written in this form):
//   set-up    bits 0-1 the show command (none, normal, maximized, minnoactive),
//             bits 2-3 the screen's pixels per inch (96, 120, 144, 96),
//             bit 4 a decimal comma
// The user's input, operation bytes 0-239 (the byte % 13):
//   0 move X Y        pointer to (4X - 32, 3Y - 32): the window and around it
//   1 nudge DX DY     pointer by signed bytes
//   2 jump X32 Y32    pointer anywhere an int reaches (little-endian)
//   3 down B / 4 up B mouse button B % 3 (left, right, middle)
//   5 keydown K M / 6 keyup K / 7 key K M
//                     key K % the keys of kKeys, modifiers M bits (shift, alt, ctrl)
//   8 type N BYTES / 9 clipboard N BYTES / 10 primary N BYTES
//                     text typed, on the clipboard, in the primary selection,
//                     N % 33 bytes
//   11 wheel DX DY    the wheel turned by signed bytes of notches
//   12 wait T         the clock moves on by 5T ms (T < 128) or 50(T - 128) ms
// The window's commands, operation bytes 240-255 (the byte - 240, % 7): each
// of the first four paints the whole window, which costs as much as a hundred
// of the others, so a random byte picks one of them seldom:
//   240 resize W H    outer size 4W x 3H
//   241 maximize, 242 minimize, 243 restore, 244 activate, 245 deactivate, 246 close
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/driver/headless_driver.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/application.h"
#include "src/main_form.h"
#include "src/program.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/program_run.h"
#include "tools/replay/dump.h"

namespace {

using mp::Key;
using mp::fuzz::ByteReader;
using mp::fuzz::Require;

enum Input : std::uint8_t {
  kMove,
  kNudge,
  kJump,
  kDown,
  kUp,
  kKeyDown,
  kKeyUp,
  kKey,
  kType,
  kClipboard,
  kPrimary,
  kWheel,
  kWait,
  kInputs
};
enum Command : std::uint8_t {
  kResize,
  kMaximize,
  kMinimize,
  kRestore,
  kActivate,
  kDeactivate,
  kClose,
  kCommands
};
// The first operation byte that is a window command.
constexpr unsigned kFirstCommand = 240;

// The keys a replay script names, numbered as the seeds number them.
constexpr std::array kKeys{
    Key::Tab,      Key::Enter, Key::Escape, Key::Space, Key::Backspace, Key::Delete, Key::Insert,
    Key::Home,     Key::End,   Key::Left,   Key::Right, Key::Up,        Key::Down,   Key::PageUp,
    Key::PageDown, Key::Shift, Key::Ctrl,   Key::Alt,   Key::F1,        Key::F2,     Key::F3,
    Key::F4,       Key::F5,    Key::F6,     Key::F7,    Key::F8,        Key::F9,     Key::F10,
    Key::F11,      Key::F12,   Key::A,      Key::B,     Key::C,         Key::D,      Key::E,
    Key::F,        Key::G,     Key::H,      Key::I,     Key::J,         Key::K,      Key::L,
    Key::M,        Key::N,     Key::O,      Key::P,     Key::Q,         Key::R,      Key::S,
    Key::T,        Key::U,     Key::V,      Key::W,     Key::X,         Key::Y,      Key::Z,
    Key::D0,       Key::D1,    Key::D2,     Key::D3,    Key::D4,        Key::D5,     Key::D6,
    Key::D7,       Key::D8,    Key::D9,     Key::Apps,
};

// The bits of the set-up byte that are read.
constexpr unsigned kSetUpBits = 31;

mp::HeadlessSettings SettingsOf(unsigned setUp) {
  static constexpr std::array kShowCommands{mp::ShowCommand::None, mp::ShowCommand::Normal,
                                            mp::ShowCommand::Maximized,
                                            mp::ShowCommand::MinNoActive};
  static constexpr std::array kPixelsPerInch{96, 120, 144, 96};
  mp::HeadlessSettings settings;
  // A screen smaller than the replay's: a maximised window paints a third
  // as many pixels, and at 144 pixels per inch shows its scroll bars.
  settings.screen = {1024, 768};
  settings.showCommand = kShowCommands[setUp & 3U];
  settings.pixelsPerInch = kPixelsPerInch[(setUp >> 2U) & 3U];
  if ((setUp & 16U) != 0) settings.decimalSeparator = ",";
  return settings;
}

// --- the state block -----------------------------------------------------------

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// A quoted text of the state block: "...", with \" \\ and \xNN inside.
bool IsQuoted(std::string_view value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return false;
  const std::string_view inner = value.substr(1, value.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '"') return false;
    if (inner[i] != '\\') continue;
    if (++i == inner.size()) return false;
    if (inner[i] == 'x') {
      if (i + 2 >= inner.size() || !IsHexDigit(inner[i + 1]) || !IsHexDigit(inner[i + 2])) {
        return false;
      }
      i += 2;
    } else if (inner[i] != '"' && inner[i] != '\\') {
      return false;
    }
  }
  return true;
}

bool IsInteger(std::string_view value) {
  if (value.starts_with('-')) value.remove_prefix(1);
  return !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos;
}

enum class Kind { Integer, Text, Other };

// The lines of the state block in their order, `end` aside; the four after
// Surface stand there only once the drawing surface exists.
struct Entry {
  const char* name;
  Kind kind;
  bool withSurface = false;
};
// clang-format off
constexpr auto kStateLines = std::to_array<Entry>({
    {"CurrentColor",        Kind::Integer},
    {"ScrollBar1.Position", Kind::Integer},
    {"ScrollBar2.Position", Kind::Integer},
    {"ScrollBar3.Position", Kind::Integer},
    {"Edit1.Text",          Kind::Text},
    {"Edit1.Color",         Kind::Integer},
    {"Edit2.Text",          Kind::Text},
    {"Edit3.Text",          Kind::Text},
    {"Edit4.Text",          Kind::Text},
    {"SpinEdit1.Text",      Kind::Text},
    {"SpinEdit1.Value",     Kind::Integer},
    {"Surface",             Kind::Other},
    {"Pen.Color",           Kind::Integer, true},
    {"Pen.Width",           Kind::Integer, true},
    {"Brush.Color",         Kind::Integer, true},
    {"PenPos",              Kind::Other, true},
    {"Focus",               Kind::Other},
    {"Selection",           Kind::Other},
    {"Capture",             Kind::Other},
    {"Clipboard",           Kind::Text},
    {"Beeps",               Kind::Integer},
    {"MessageBoxes",        Kind::Integer},
    {"Calls",               Kind::Other},
    {"Window",              Kind::Other},
    {"FormScrollBars",      Kind::Other},
    {"Font",                Kind::Other},
    {"Bounds",              Kind::Other},
    {"Primary",             Kind::Text},
    {"Cursor",              Kind::Other},
});
// clang-format on

void CheckStateBlock(std::string_view block, bool withSurface) {
  Require(block.ends_with("\nend\n"), "the state block ends with its end line");
  Require(mp::fuzz::IsValidUtf8(block), "the state block is valid UTF-8");
  // Read line by line in place: this runs after every event.
  std::size_t at = 0;
  const auto nextLine = [&] {
    const std::size_t end = block.find('\n', at);
    const std::string_view line = block.substr(at, end - at);
    at = end + 1;
    return line;
  };
  for (const Entry& entry : kStateLines) {
    if (!withSurface && entry.withSurface) continue;
    Require(at < block.size(), "the state block has its lines");
    const std::string_view line = nextLine();
    const std::string_view name = entry.name;
    Require(line.starts_with(name) && line.size() > name.size() && line[name.size()] == '=',
            "each line of the state block names its value");
    const std::string_view value = line.substr(name.size() + 1);
    for (const char c : value) {
      Require(static_cast<unsigned char>(c) >= 0x20, "a value holds no control character");
    }
    Require(entry.kind != Kind::Integer || IsInteger(value), "a number reads as one");
    Require(entry.kind != Kind::Text || IsQuoted(value), "a text is quoted");
  }
  Require(block.substr(at) == "end\n", "the state block has its lines");
}

// --- one run ---------------------------------------------------------------------

class Run {
 public:
  explicit Run(mp::HeadlessHost& host) : m_host(host), m_run(host, host) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Carries out one event; false once the window was closed.
  bool Step(ByteReader& in) {
    const unsigned operation = in.Byte();
    if (operation >= kFirstCommand) return Command(in, (operation - kFirstCommand) % kCommands);
    Input(in, operation % kInputs);
    return true;
  }

  void Check() {
    const TForm1& form = *Form1;
    if (m_buttons.empty()) {
      Require(form.CaptureControl() == nullptr && !m_host.Captured(),
              "no capture is left once every button is up");
    }
    if (const mp::TBitmap* surface = mp::replay::Surface(form)) {
      const mp::TSize size{surface->Width(), surface->Height()};
      if (!m_surfaceSize) m_surfaceSize = size;
      Require(size == *m_surfaceSize, "the drawing surface keeps its size");
    } else {
      Require(!m_surfaceSize, "the drawing surface, once made, stays");
    }
    Require(m_host.MessageBoxes() == 0, "no error reaches a message box");
    CheckStateBlock(mp::replay::FormatState(*Form1, m_host, m_run.Calls()),
                    m_surfaceSize.has_value());
  }

  // What the state block and the host's counters say: all a start leaves.
  [[nodiscard]] std::string State() const {
    return mp::replay::FormatState(*Form1, m_host, m_run.Calls()) +
           "presented=" + std::to_string(m_host.PresentedPixels()) +
           " pointer calls=" + std::to_string(m_host.PointerCalls()) + "\n";
  }

 private:
  void Input(ByteReader& in, unsigned input) {
    mp::HeadlessDriver& drive = m_run.Drive();
    switch (input) {
      case kMove: {
        const int x = in.Byte() * 4 - 32;
        m_pointer = {x, in.Byte() * 3 - 32};
        drive.MoveTo(m_pointer.X, m_pointer.Y);
        break;
      }
      case kNudge: {
        const int x = Nudged(m_pointer.X, in.Signed());
        m_pointer = {x, Nudged(m_pointer.Y, in.Signed())};
        drive.MoveTo(m_pointer.X, m_pointer.Y);
        break;
      }
      case kJump: {
        const int x = in.I32();
        m_pointer = {x, in.I32()};
        drive.MoveTo(m_pointer.X, m_pointer.Y);
        break;
      }
      case kDown: {
        // A real mouse presses a button that is up, and releases one that is down.
        const auto button = static_cast<mp::TMouseButton>(in.Byte() % 3);
        if (m_buttons.insert(button).second) drive.Press(button);
        break;
      }
      case kUp: {
        const auto button = static_cast<mp::TMouseButton>(in.Byte() % 3);
        if (m_buttons.erase(button) != 0) drive.Release(button);
        break;
      }
      case kKeyDown: {
        const Key key = ReadKey(in);
        drive.KeyDown(key, ReadMods(in), drive.IsDown(key));
        break;
      }
      case kKeyUp: {
        const Key key = ReadKey(in);
        if (drive.IsDown(key)) drive.KeyUp(key);
        break;
      }
      case kKey: {
        const Key key = ReadKey(in);
        drive.KeyTap(key, ReadMods(in));
        break;
      }
      case kType: drive.Type(in.Text(32)); break;
      case kClipboard: m_host.SetClipboardText(in.Text(32)); break;
      case kPrimary: m_host.SetClipboardText(mp::Selection::Primary, in.Text(32)); break;
      case kWheel: {
        const int dx = in.Signed();
        drive.Wheel(dx, in.Signed());
        break;
      }
      default: {
        const int t = in.Byte();
        drive.Wait(t < 128 ? t * 5 : (t - 128) * 50);
        break;
      }
    }
  }

  // Carries out a window command; false once the window was closed.
  bool Command(ByteReader& in, unsigned command) {
    mp::HeadlessDriver& drive = m_run.Drive();
    switch (command) {
      case kResize: {
        const int width = in.Byte() * 4;
        drive.Resize(width, in.Byte() * 3);
        break;
      }
      case kMaximize: drive.Maximize(); break;
      case kMinimize: drive.Minimize(); break;
      case kRestore: drive.Restore(); break;
      case kActivate: drive.Activate(); break;
      case kDeactivate: drive.Deactivate(); break;
      default: drive.Close(); return false;
    }
    return true;
  }

  // A coordinate moved by `by`, held within the range of int.
  static int Nudged(int at, int by) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{at} + by, INT32_MIN, INT32_MAX));
  }
  static Key ReadKey(ByteReader& in) { return kKeys[in.Byte() % kKeys.size()]; }
  static unsigned ReadMods(ByteReader& in) { return in.Byte() & 7U; }

  mp::HeadlessHost& m_host;
  mp::fuzz::ProgramRun m_run;
  mp::TPoint m_pointer;
  std::set<mp::TMouseButton> m_buttons;
  std::optional<mp::TSize> m_surfaceSize;
};

// One host for each set-up, made for the first input that uses it, and the
// state that input started in.
struct KeptHost {
  std::unique_ptr<mp::HeadlessHost> host;
  std::string started;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::array<KeptHost, kSetUpBits + 1> hosts;
  ByteReader in(data, size);
  const unsigned setUp = in.Byte() & kSetUpBits;
  KeptHost& kept = hosts[setUp];
  const bool fresh = kept.host == nullptr;
  if (fresh) {
    kept.host = std::make_unique<mp::HeadlessHost>(SettingsOf(setUp));
  } else {
    kept.host->Restart();
  }
  Run run(*kept.host);
  if (fresh) kept.started = run.State();
  Require(run.State() == kept.started, "a restarted host starts the program as a new one does");
  run.Check();
  while (!in.AtEnd()) {
    const bool open = run.Step(in);
    run.Check();
    if (!open) break;
  }
  return 0;
}
