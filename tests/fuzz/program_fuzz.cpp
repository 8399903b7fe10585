// The whole program on the headless host, driven by a stream of the user's
// input read from the fuzzer's bytes through the headless driver: pointer
// moves, button presses and releases, keys, typed text, the clipboard, window
// sizes and commands, and the clock. After every event:
// - no control holds the capture once every button is up;
// - the drawing surface, once made, keeps its size;
// - the state block is well formed, and no error reached a message box.
//
// Each input starts the program afresh, from the same state; the fonts stay
// loaded from one input to the next.
//
// The input: one byte of set-up, then events, each an operation byte and its
// arguments (the seeds are behaviour scripts written in this form):
//   set-up    bits 0-1 the show command (none, normal, maximized, minnoactive),
//             bits 2-3 the screen's pixels per inch (96, 120, 144, 96),
//             bit 4 a decimal comma
//   0 move X Y        pointer to (4X - 32, 3Y - 32): the window and around it
//   1 nudge DX DY     pointer by signed bytes
//   2 jump X32 Y32    pointer anywhere an int reaches (little-endian)
//   3 down B / 4 up B mouse button B % 3 (left, right, middle)
//   5 keydown K M / 6 keyup K / 7 key K M
//                     key K % the keys of kKeys, modifiers M bits (shift, alt, ctrl)
//   8 type N BYTES / 9 clipboard N BYTES   text, N % 33 bytes
//   10 wait T         the clock moves on by 5T ms (T < 128) or 50(T - 128) ms
//   11 resize W H     outer size 4W x 3H
//   12 maximize, 13 minimize, 14 restore, 15 activate, 16 deactivate, 17 close
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/driver/headless_driver.h"
#include "platform/graphics/utf8.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/application.h"
#include "src/main_form.h"
#include "src/program.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/replay/dump.h"

namespace {

using mp::Key;
using mp::fuzz::ByteReader;
using mp::fuzz::Require;

enum Operation : std::uint8_t {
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
  kWait,
  kResize,
  kMaximize,
  kMinimize,
  kRestore,
  kActivate,
  kDeactivate,
  kClose,
  kOperations
};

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

mp::HeadlessSettings ReadSettings(ByteReader& in) {
  static constexpr std::array kShowCommands{mp::ShowCommand::None, mp::ShowCommand::Normal,
                                            mp::ShowCommand::Maximized,
                                            mp::ShowCommand::MinNoActive};
  static constexpr std::array kPixelsPerInch{96, 120, 144, 96};
  const unsigned setUp = in.Byte();
  mp::HeadlessSettings settings;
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

void CheckStateBlock(const std::string& block, bool withSurface) {
  Require(block.ends_with("\nend\n"), "the state block ends with its end line");
  for (std::size_t pos = 0; pos < block.size();) {
    const mp::Utf8Step step = mp::DecodeUtf8At(block, pos);
    Require(step.code != mp::kReplacementCharacter || block.compare(pos, 3, "\xEF\xBF\xBD") == 0,
            "the state block is valid UTF-8");
    pos += step.length;
  }
  std::vector<std::string> lines;
  std::istringstream stream(block);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);

  std::vector<Entry> expected;
  for (const Entry& entry : kStateLines) {
    if (withSurface || !entry.withSurface) expected.push_back(entry);
  }
  Require(lines.size() == expected.size() + 1, "the state block has its lines");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string_view name = expected[i].name;
    Require(line.starts_with(name) && line.size() > name.size() && line[name.size()] == '=',
            "each line of the state block names its value");
    const std::string_view value = line.substr(name.size() + 1);
    for (const char c : value) {
      Require(static_cast<unsigned char>(c) >= 0x20, "a value holds no control character");
    }
    Require(expected[i].kind != Kind::Integer || IsInteger(value), "a number reads as one");
    Require(expected[i].kind != Kind::Text || IsQuoted(value), "a text is quoted");
  }
}

// --- one run ---------------------------------------------------------------------

class Run {
 public:
  explicit Run(const mp::HeadlessSettings& settings) : m_host(settings) {
    CurrentColor = mp::clBlack;
    m_app = StartProgram(m_host, "mixpaint", [this](mp::TApplication& app) {
      app.SetMethodObserver(
          [this](const mp::TForm&, const std::string& method) { ++m_calls[method]; });
    });
    m_driver = std::make_unique<mp::HeadlessDriver>(m_host, *m_app);
    m_app->ShowMainForm();
    m_driver->Pump();
    m_driver->Shown();
  }
  ~Run() {
    // The driver refers to the application, the application to the host.
    m_driver.reset();
    m_app.reset();
    Form1 = nullptr;
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Carries out one event; false once the window was closed.
  bool Step(ByteReader& in) {
    mp::HeadlessDriver& drive = *m_driver;
    switch (in.Byte() % kOperations) {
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
      case kWait: {
        const int t = in.Byte();
        drive.Wait(t < 128 ? t * 5 : (t - 128) * 50);
        break;
      }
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
    CheckStateBlock(mp::replay::FormatState(form, m_host, m_calls), m_surfaceSize.has_value());
  }

 private:
  // A coordinate moved by `by`, held within the range of int.
  static int Nudged(int at, int by) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{at} + by, INT32_MIN, INT32_MAX));
  }
  static Key ReadKey(ByteReader& in) { return kKeys[in.Byte() % kKeys.size()]; }
  static unsigned ReadMods(ByteReader& in) { return in.Byte() & 7U; }

  mp::HeadlessHost m_host;
  std::unique_ptr<mp::TApplication> m_app;
  std::unique_ptr<mp::HeadlessDriver> m_driver;
  std::map<std::string, int> m_calls;
  mp::TPoint m_pointer;
  std::set<mp::TMouseButton> m_buttons;
  std::optional<mp::TSize> m_surfaceSize;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  Run run(ReadSettings(in));
  run.Check();
  while (!in.AtEnd()) {
    const bool open = run.Step(in);
    run.Check();
    if (!open) break;
  }
  return 0;
}
