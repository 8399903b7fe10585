// What the SDL host asks of the X server itself, on one connection of the
// program's own: the desktop's resolution (the Xft.dpi resource or the
// screen's size), the bell, and the window's class. Xlib's headers stay
// inside the .cpp files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct SDL_Window;

namespace mp {

// An Xft.dpi value as pixels per inch, rounded; 0 when it is no usable
// resolution.
int DpiFromResourceValue(std::string_view value);
// A screen's resolution from its width in pixels and millimetres, rounded;
// 0 when unknown.
int DpiFromScreenSize(int pixels, int millimetres);

class X11Desktop {
 public:
  // Nothing when no X display can be opened (a Wayland-only session).
  static std::unique_ptr<X11Desktop> Open();
  ~X11Desktop();
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  // The Xft.dpi resource where set, else the screen's own; 0 when neither.
  [[nodiscard]] int PixelsPerInch() const;
  // Rings the bell and returns at once.
  void Bell();
  // The key that types `keysym` (unshifted, as SDL names keys) and what it
  // gives at the level `shifted` picks: X's keycode and keysym; 0 for the
  // code (and `keysym` itself) where the keyboard has no such key.
  [[nodiscard]] std::pair<std::uint32_t, std::uint32_t> KeyFor(std::uint32_t keysym,
                                                               bool shifted) const;
  // The program's own X connection (a Display*), which the pointer shares.
  [[nodiscard]] void* Connection() const { return m_display; }

 private:
  explicit X11Desktop(void* display) : m_display(display) {}
  void* m_display;  // Display*
};

// The X display (a Display*, SDL's) and window behind an SDL window, where
// SDL drives an X11 one.
struct X11WindowHandle {
  void* display = nullptr;
  unsigned long window = 0;
};
std::optional<X11WindowHandle> X11HandleOf(SDL_Window* window);

// Names the window's class (WM_CLASS, both parts) where SDL drives an X11
// window; must come before the window is first shown.
void SetX11WindowClass(SDL_Window* window, const std::string& name);

}  // namespace mp
