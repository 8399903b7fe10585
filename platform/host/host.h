// Host: the one seam between the platform and the outside world. The SDL host
// is a real window; the headless host is scripted input, a virtual clock and
// a frame in memory. Nothing above this interface can tell them apart.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/graphics/geometry.h"
#include "platform/graphics/icon_image.h"
#include "platform/graphics/pixel_view.h"
#include "platform/host/accessibility.h"
#include "platform/host/input.h"

namespace mp {

enum class WindowState { Normal, Maximized, Minimized };

// The show command given to the process at start.
enum class ShowCommand { None, Normal, Maximized, MinNoActive };

// The pointer's shapes: the I-beam over text that can be selected, the arrow
// everywhere else.
enum class CursorShape { Arrow, IBeam };

// The desktop's two texts to paste: the clipboard (copy and paste) and the
// primary selection (what the user last selected, pasted by a middle click).
enum class Selection { Clipboard, Primary };

struct FrameExtents {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// What the desktop tells the program once, at its start.
struct HostEnvironment {
  int pixelsPerInch = 96;              // the screen's
  std::string decimalSeparator = ".";  // the user's locale's
  ShowCommand showCommand = ShowCommand::None;
};

struct WindowGeometry {
  WindowState state = WindowState::Normal;
  TRect outer;  // screen pixels, frame included
  TSize client;
};

struct HostEvent {
  enum class Type {
    MouseMove,   // x, y, mods
    MouseDown,   // x, y, button, mods
    MouseUp,     // x, y, button, mods
    MouseLeave,  // the pointer left the window
    Wheel,       // x, y, wheelX, wheelY, mods
    KeyDown,     // key, repeat, mods
    KeyUp,       // key, mods
    Text,        // text: typed characters (UTF-8), mods: the Ctrl or Alt held
    Activate,    // the window became the active one
    Deactivate,  // another window took the focus
    Geometry,    // the window's state, place or size changed
    Expose,      // the window's contents must be presented again
    Close,       // the user asked to close the window
  };
  Type type = Type::Expose;
  int x = 0;  // client pixels
  int y = 0;
  TMouseButton button = mbLeft;
  // Whole notches of the wheel: y > 0 away from the user, x > 0 to the right.
  int wheelX = 0;
  int wheelY = 0;
  Key key = Key::None;
  bool repeat = false;
  unsigned mods = 0;  // KeyMod bits
  std::string text;
};

struct WindowRequest {
  std::string windowClass;  // the application title
  std::string caption;
  TRect outer;  // designed outer place and size, frame included
  const IconImage* icon = nullptr;
};

class Host {
 public:
  virtual ~Host() = default;

  // Creates the window, still hidden.
  virtual void CreateWindow(const WindowRequest& request) = 0;
  // Shows it in the given state; `activate` false leaves another window active.
  virtual void ShowWindow(WindowState state, bool activate) = 0;
  [[nodiscard]] virtual WindowGeometry Geometry() const = 0;
  // Copies the dirty rectangles of the client-area frame to the screen.
  virtual void Present(const PixelView& frame, std::span<const TRect> dirty) = 0;

  // The next event, waiting at most until `deadlineMs` on the host's clock
  // (forever when empty); nothing when the deadline passed first.
  virtual std::optional<HostEvent> WaitEvent(std::optional<std::int64_t> deadlineMs) = 0;
  [[nodiscard]] virtual std::int64_t NowMs() const = 0;

  // Mouse input keeps coming to the window while captured, wherever the
  // pointer is; over the window the pointer shows `shape`. Called when either
  // changes.
  virtual void SetPointer(bool captured, CursorShape shape) = 0;
  // The selection's text, or nothing when it has none to give: no owner, an
  // owner that does not answer in time or answers with something other than
  // text. The empty text is a text.
  virtual std::optional<std::string> ClipboardText(Selection which) = 0;
  virtual void SetClipboardText(Selection which, const std::string& text) = 0;
  virtual void Beep() = 0;
  [[nodiscard]] virtual HostEnvironment Environment() const = 0;
  // A modal message box with a stop icon and an OK button.
  virtual void MessageBox(const std::string& caption, const std::string& text) = 0;
  // Carries the tree under `application` to the desktop's accessibility bus
  // where the desktop has accessibility on; nullptr, with nothing loaded or
  // started, where it has not. The tree stays reachable until Detach.
  virtual AccessibilityBridge* StartAccessibility(AccessibleNode& /*application*/) {
    return nullptr;
  }
};

}  // namespace mp
