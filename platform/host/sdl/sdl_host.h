// The SDL host: the program's real window on an X11 or Wayland desktop,
// drawn through SDL's software window surface.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/host/sdl/x11_pointer.h"
#include "platform/host/sdl/x11_present.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace mp {

class AtspiBridge;
class BusWaker;
class SdlEventTranslator;
class X11Clipboard;
class X11Desktop;

class SdlHost final : public Host {
 public:
  // Connects to the desktop; throws std::runtime_error with one line naming
  // the reason when there is no display to open a window on. Losing the
  // display later ends the process with one line that `programName` begins.
  // `desktopId` names the program's desktop entry (its file name less
  // ".desktop"): a Wayland shell matches the window to its launcher and icon
  // by it.
  static std::unique_ptr<SdlHost> Open(const std::string& programName,
                                       const std::string& desktopId);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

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
  [[nodiscard]] HostEnvironment Environment() const override {
    return {m_pixelsPerInch, m_decimalSeparator, ShowCommand::None};
  }
  // An X11 or Wayland desktop hands a process no show command.
  void MessageBox(const std::string& caption, const std::string& text) override;
  // Started only where the desktop has accessibility on.
  AccessibilityBridge* StartAccessibility(AccessibleNode& application) override;

  // The frame the window manager reports, or the default frame where it
  // reports none.
  [[nodiscard]] FrameExtents Frame() const;
  // The size of the work area the window was placed on.
  [[nodiscard]] TSize WorkArea() const;

 private:
  SdlHost();
  // Sizes and places the window so that client plus frame is the designed
  // outer rectangle, once the window manager's frame is known.
  void PlaceForFrame();
  // The desktop's pointer shape over the window.
  void ShowCursor(CursorShape shape);
  // The platform event for one of SDL's, if any.
  std::optional<HostEvent> Translate(const SDL_Event& event);
  // Whether a key (or the text it typed) was taken by assistive technology
  // listening to the keyboard, which hears every key before the program.
  bool KeyGoesToAssistiveTechnology(const SDL_Event& event);

  SDL_Window* m_window = nullptr;
  // The designed outer rectangle, moved onto the work area where it does
  // not fit there.
  TRect m_designedOuter;
  // The frame the window was placed for, and whether it still waits for
  // the window manager's own.
  FrameExtents m_placedFor;
  bool m_keepDesignedPlace = true;
  std::unique_ptr<X11Desktop> m_x11;
  std::unique_ptr<AtspiBridge> m_atspi;
  std::unique_ptr<BusWaker> m_busWaker;
  // The last key press was consumed: the text SDL reports for it goes too.
  bool m_keyTextConsumed = false;
  int m_pixelsPerInch = 96;
  std::string m_decimalSeparator = ".";
  std::unique_ptr<SdlEventTranslator> m_translator;
  X11Pointer m_x11Pointer;
  bool m_captured = false;
  // The desktop's own pointer shapes, made when first shown.
  SDL_Cursor* m_arrow = nullptr;
  SDL_Cursor* m_ibeam = nullptr;
  CursorShape m_shape = CursorShape::Arrow;
  // Where SDL drives an X11 window: the events of the program's own
  // connection, which the pointer and the clipboard share.
  std::unique_ptr<X11Events> m_x11Events;
  std::unique_ptr<X11Clipboard> m_x11Clipboard;
  X11Presenter m_x11Presenter;
  // SDL's queue is filled from its connection only when that has something.
  bool m_pumpSdl = true;
};

}  // namespace mp
