// The SDL host: the program's real window on an X11 or Wayland desktop,
// drawn through SDL's software window surface.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/host/sdl/x11_pointer.h"
#include "platform/host/sdl/x11_present.h"

struct SDL_Window;
union SDL_Event;

namespace mp {

class SdlEventTranslator;
class X11Desktop;

class SdlHost final : public Host {
 public:
  // Connects to the desktop; throws std::runtime_error with one line naming
  // the reason when there is no display to open a window on.
  static std::unique_ptr<SdlHost> Open();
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
  void SetCapture(bool captured) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  void Beep() override;
  [[nodiscard]] HostEnvironment Environment() const override {
    return {m_pixelsPerInch, m_decimalSeparator, ShowCommand::None};
  }
  // An X11 or Wayland desktop hands a process no show command.
  void MessageBox(const std::string& caption, const std::string& text) override;

  // The frame the window manager reports, or the default frame where it
  // reports none.
  [[nodiscard]] FrameExtents Frame() const;

 private:
  SdlHost();
  // Sizes and places the window so that client plus frame is the designed
  // outer rectangle, once the window manager's frame is known.
  void PlaceForFrame();
  // The platform event for one of SDL's, if any.
  std::optional<HostEvent> Translate(const SDL_Event& event);

  SDL_Window* m_window = nullptr;
  TRect m_designedOuter;
  // The frame the window was placed for, and whether it still waits for
  // the window manager's own.
  FrameExtents m_placedFor;
  bool m_keepDesignedPlace = true;
  std::unique_ptr<X11Desktop> m_x11;
  int m_pixelsPerInch = 96;
  std::string m_decimalSeparator = ".";
  std::unique_ptr<SdlEventTranslator> m_translator;
  X11Pointer m_x11Pointer;
  X11Presenter m_x11Presenter;
  // SDL's queue is filled from its connection only when that has something.
  bool m_pumpSdl = true;
};

}  // namespace mp
