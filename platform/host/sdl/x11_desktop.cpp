#include "platform/host/sdl/x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace mp {

namespace {

constexpr double kMillimetresPerInch = 25.4;
// Resolutions outside this range are taken for mistakes. The highest is the
// highest a replay script sets, so that every layout a window can get can be
// replayed; it keeps the drawing surface below 70 MB.
constexpr double kMinDpi = 1.0;
constexpr double kMaxDpi = 1000.0;

Display* AsDisplay(void* display) {
  return static_cast<Display*>(display);
}

int RoundDpi(double dpi) {
  if (!std::isfinite(dpi) || dpi < kMinDpi || dpi > kMaxDpi) return 0;
  return static_cast<int>(std::lround(dpi));
}

}  // namespace

int DpiFromResourceValue(std::string_view value) {
  const std::string text(value);
  const char* begin = text.c_str();
  char* end = nullptr;
  // The C locale reads the full stop as the decimal point, as X resources have it.
  const double dpi = std::strtod(begin, &end);
  if (end == begin) return 0;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return 0;
  return RoundDpi(dpi);
}

int DpiFromScreenSize(int pixels, int millimetres) {
  if (pixels <= 0 || millimetres <= 0) return 0;
  return RoundDpi(pixels * kMillimetresPerInch / millimetres);
}

std::unique_ptr<X11Desktop> X11Desktop::Open() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  return std::unique_ptr<X11Desktop>(new X11Desktop(display));
}

X11Desktop::~X11Desktop() {
  XCloseDisplay(AsDisplay(m_display));
}

int X11Desktop::PixelsPerInch() const {
  Display* display = AsDisplay(m_display);
  // The resources as they stood when the connection opened (what xrdb set).
  if (const char* resources = XResourceManagerString(display)) {
    XrmInitialize();
    if (XrmDatabase db = XrmGetStringDatabase(resources)) {
      char* type = nullptr;
      XrmValue value{};
      int dpi = 0;
      if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) != 0 && value.addr != nullptr) {
        dpi = DpiFromResourceValue(std::string_view(value.addr));
      }
      XrmDestroyDatabase(db);
      if (dpi > 0) return dpi;
    }
  }
  const int screen = DefaultScreen(display);
  return DpiFromScreenSize(DisplayWidth(display, screen), DisplayWidthMM(display, screen));
}

void X11Desktop::Bell() {
  Display* display = AsDisplay(m_display);
  XBell(display, 0);
  XFlush(display);
}

std::pair<std::uint32_t, std::uint32_t> X11Desktop::KeyFor(std::uint32_t keysym,
                                                           bool shifted) const {
  // Xlib keeps the keyboard's map after the first look: no round trip a key.
  Display* display = AsDisplay(m_display);
  const KeyCode code = XKeysymToKeycode(display, keysym);
  if (code == 0) return {0, keysym};
  const KeySym atLevel = XkbKeycodeToKeysym(display, code, 0, shifted ? 1 : 0);
  return {code, atLevel != NoSymbol ? static_cast<std::uint32_t>(atLevel) : keysym};
}

std::optional<X11WindowHandle> X11HandleOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  return X11WindowHandle{info.info.x11.display, info.info.x11.window};
}

void SetX11WindowClass(SDL_Window* window, const std::string& name) {
  const std::optional<X11WindowHandle> x11 = X11HandleOf(window);
  if (!x11) return;
  XClassHint* hint = XAllocClassHint();
  if (hint == nullptr) return;
  std::vector<char> text(name.begin(), name.end());
  text.push_back('\0');
  hint->res_name = text.data();
  hint->res_class = text.data();
  XSetClassHint(AsDisplay(x11->display), x11->window, hint);
  XFree(hint);
}

}  // namespace mp
