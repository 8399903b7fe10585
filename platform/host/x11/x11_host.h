// The X11 host: the program's real window on an X11 desktop, on one
// connection to the X server with one reader, every event handed out in
// the order the server sent it.
//
// What it does and does not do, feature by feature:
// - keyboard: the server's keymap through xkbcommon-x11 and its changes
//   (layouts, group switches); key repeat as X reports it (detectable
//   auto-repeat); dead keys and Compose through xkbcommon's Compose tables;
//   Ctrl and Alt chords never type (x11_keyboard.h).
// - input methods: XIM through xcb-imdkit, to the server XMODIFIERS names
//   (IBus, Fcitx and others offer XIM); none where no server runs. The
//   preedit shows at the focused field's caret (SetTextCaret).
// - clipboard and primary: both ways; TARGETS, UTF8_STRING, STRING, TEXT;
//   texts of any size in pieces (INCR) both ways; another client's text read
//   with a second per answer and ten for the whole, nothing when the owner
//   gives none. A requestor gone or naming no window never ends the program.
// - cursors: the cursor theme's arrow and I-beam (xcb-cursor; X's cursor
//   font where there is no theme).
// - present: the program's frame straight to the window, large rectangles
//   through MIT-SHM where the server shares our machine, the socket
//   otherwise; the next frame goes when the server has taken the last.
//   Needs a 24-bit TrueColor screen (every X server of today offers one).
// - accessibility: the AT-SPI bridge's socket in the one poll; keys are
//   offered to assistive technology before the program sees them.
// - window: WM_CLASS, UTF-8 caption and icon name, _NET_WM_ICON,
//   WM_DELETE_WINDOW, _NET_WM_PING, _NET_WM_PID, size hints, maximise and
//   minimise, activation, the frame the window manager reports and the work
//   area; no passive grab, so click-to-focus works under any window manager.
// - the message box: a small window of the host's own (x11_message_box.h).
// - not done: drag and drop, XSETTINGS, several screens (the default one).
//
// The SDL host (platform/host/sdl/sdl_host.h), for Wayland, feature by
// feature:
// - keyboard: SDL's key codes through one table (sdl_keys.h); repeat as SDL
//   reports it; dead keys as SDL's text gives them; a keymap with no layout
//   name (a virtual keyboard's) read safely (xkb_layout_guard.h).
// - input methods: SDL's, over D-Bus (IBus, Fcitx); the caret is not told.
// - clipboard and primary: through SDL, whole texts; the empty text and no
//   text read alike (as nothing).
// - cursors: SDL's system arrow and I-beam.
// - present: a renderer of the host's own and a texture at the window's
//   buffer size, the layout drawn at the output's scale (pixel_scale.h).
// - accessibility: the bridge's socket watched by a helper thread that
//   wakes SDL's wait (bus_waker.h).
// - window: the compositor places it; the app id is the desktop entry's.
// - the message box: SDL's. No bell: Wayland has none a client rings.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/host/x11/x11_connection.h"
#include "platform/host/x11/x11_events.h"

namespace mp {

class AtspiBridge;
class X11Clipboard;
class X11Cursors;
class X11Keyboard;
class X11InputMethod;
class X11Pointer;
class X11Presenter;

class X11Host final : public Host {
 public:
  // Connects to the X display DISPLAY names; throws std::runtime_error with
  // one line naming the reason when it cannot. Losing the display later
  // ends the process with one line that `programName` begins.
  static std::unique_ptr<X11Host> Open(const std::string& programName);
  ~X11Host() override;
  X11Host(const X11Host&) = delete;
  X11Host& operator=(const X11Host&) = delete;

  // Host
  void CreateWindow(const WindowRequest& request) override;
  void ShowWindow(WindowState state, bool activate) override;
  [[nodiscard]] WindowGeometry Geometry() const override;
  void Present(const PixelView& frame, std::span<const TRect> dirty) override;
  std::optional<HostEvent> WaitEvent(std::optional<std::int64_t> deadlineMs) override;
  [[nodiscard]] std::int64_t NowMs() const override;
  void SetPointer(bool captured, CursorShape shape) override;
  std::optional<std::string> ClipboardText(Selection which) override;
  void SetClipboardText(Selection which, const std::string& text) override;
  void Beep() override;
  // An X11 desktop hands a process no show command.
  [[nodiscard]] HostEnvironment Environment() const override {
    return {m_pixelsPerInch, m_decimalSeparator, ShowCommand::None};
  }
  void SetTextCaret(const TRect& caretInClient) override;
  void MessageBox(const std::string& caption, const std::string& text) override;
  AccessibilityBridge* StartAccessibility(AccessibleNode& application) override;

  // The frame the window manager reports, or the default frame where it
  // reports none.
  [[nodiscard]] FrameExtents Frame() const;
  // The size of the work area the window was placed on.
  [[nodiscard]] TSize WorkArea() const;

 private:
  explicit X11Host(std::unique_ptr<X11Connection> connection);
  void Dispatch(const xcb_generic_event_t* event);
  void OnKey(bool press, const xcb_key_press_event_t& key);
  void OnConfigure();
  void OnProperty(const xcb_property_notify_event_t& change);
  void OnClientMessage(const xcb_client_message_event_t& message);
  void OnFocus(bool in, const xcb_focus_in_event_t& focus);
  void PlaceForFrame();
  void Push(HostEvent::Type type);
  // Waits until the connection, the accessibility bus or a signal has
  // something, at most `timeoutMs` (no limit when negative).
  void Wait(int timeoutMs);

  std::unique_ptr<X11Connection> m_connection;
  X11Events m_events;
  std::chrono::steady_clock::time_point m_start;
  int m_pixelsPerInch = 96;
  std::string m_decimalSeparator = ".";
  int m_signals = -1;         // a signalfd for the quit signals
  bool m_readSocket = false;  // the last wait found the connection readable
  bool m_busReady = false;    // ... or the accessibility bus
  std::deque<HostEvent> m_pending;
  xcb_timestamp_t m_lastTime = XCB_CURRENT_TIME;  // of the last input, for the selections

  xcb_window_t m_window = XCB_NONE;
  std::unique_ptr<X11Keyboard> m_keyboard;
  std::unique_ptr<X11InputMethod> m_inputMethod;
  std::unique_ptr<X11Pointer> m_pointer;
  std::unique_ptr<X11Clipboard> m_clipboard;
  std::unique_ptr<X11Presenter> m_presenter;
  std::unique_ptr<X11Cursors> m_cursors;
  std::unique_ptr<AtspiBridge> m_atspi;
  CursorShape m_shape = CursorShape::Arrow;

  // The designed outer rectangle, moved onto the work area where it does
  // not fit there, and the work area.
  TRect m_designedOuter;
  TRect m_workArea;
  // The frame the window was placed for, and whether it still waits for
  // the window manager's own.
  FrameExtents m_placedFor;
  bool m_keepDesignedPlace = true;
  // What X last told of the window.
  TRect m_client;  // on the screen
  FrameExtents m_frame;
  bool m_mapped = false;
  bool m_everMapped = false;
  bool m_maximized = false;
  bool m_iconic = false;
  bool m_focusOnMap = false;
};

}  // namespace mp
