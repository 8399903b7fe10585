// The SDL host: the program's real window on a Wayland desktop, drawn
// through SDL's renderer at the output's scale: the program sees buffer
// pixels everywhere (sizes, places, the pointer) and a screen of 96 pixels
// per inch times the scale. What it does and does not do, per feature,
// is listed beside the X11 host's in platform/host/x11/x11_host.h.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/host/sdl/pixel_scale.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace mp {

class AtspiBridge;
class BusWaker;
class SdlEventTranslator;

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
  // A Wayland desktop hands a process no show command.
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
  // The window's buffer size and scale as SDL has them now.
  void ReadScale();
  // A texture of the buffer's size; false when none can be made.
  bool EnsureTexture();

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  // The frame's pixels, as large as the window's buffer.
  SDL_Texture* m_texture = nullptr;
  TSize m_textureSize;
  bool m_textureFresh = false;
  // Buffer pixels per logical unit, and the buffer's size.
  PixelScale m_scale;
  TSize m_pixels;
  // The designed outer rectangle, moved onto the work area where it does
  // not fit there.
  TRect m_designedOuter;
  // The frame the window was placed for, and whether it still waits for
  // the window manager's own.
  FrameExtents m_placedFor;
  bool m_keepDesignedPlace = true;
  std::unique_ptr<AtspiBridge> m_atspi;
  std::unique_ptr<BusWaker> m_busWaker;
  // The last key press was consumed: the text SDL reports for it goes too.
  bool m_keyTextConsumed = false;
  int m_pixelsPerInch = 96;
  std::string m_decimalSeparator = ".";
  std::unique_ptr<SdlEventTranslator> m_translator;
  bool m_captured = false;
  // The desktop's own pointer shapes, made when first shown.
  SDL_Cursor* m_arrow = nullptr;
  SDL_Cursor* m_ibeam = nullptr;
  CursorShape m_shape = CursorShape::Arrow;
};

}  // namespace mp
