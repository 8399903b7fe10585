#include "platform/host/x11/x11_desktop.h"

#include <xcb/xcb_cursor.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mp {

namespace {

constexpr double kMillimetresPerInch = 25.4;
// Resolutions outside this range are taken for mistakes. The highest is the
// highest a replay script sets, so that every layout a window can get can be
// replayed; it keeps the drawing surface below 70 MB.
constexpr double kMinDpi = 1.0;
constexpr double kMaxDpi = 1000.0;

int RoundDpi(double dpi) {
  if (!std::isfinite(dpi) || dpi < kMinDpi || dpi > kMaxDpi) return 0;
  return static_cast<int>(std::lround(dpi));
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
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

int XftDpiFromResources(std::string_view resources) {
  int dpi = 0;
  // One entry a line, `name: value`; a later entry of the same name wins.
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trimmed(line.substr(0, colon));
    if (name == "Xft.dpi" || name == "*dpi" || name == "Xft*dpi") {
      dpi = DpiFromResourceValue(Trimmed(line.substr(colon + 1)));
    }
  }
  return dpi;
}

int PixelsPerInch(const X11Connection& connection) {
  // The resources as they stand now (what xrdb set).
  const X11Connection::Property resources =
      connection.GetProperty(connection.Root(), XCB_ATOM_RESOURCE_MANAGER);
  if (resources.type == XCB_ATOM_STRING && resources.format == 8) {
    if (const int dpi = XftDpiFromResources(resources.bytes); dpi > 0) return dpi;
  }
  const xcb_screen_t& screen = connection.Screen();
  return DpiFromScreenSize(screen.width_in_pixels, screen.width_in_millimeters);
}

TRect WorkArea(const X11Connection& connection) {
  const xcb_screen_t& screen = connection.Screen();
  const TRect whole = TRect::FromSize(0, 0, screen.width_in_pixels, screen.height_in_pixels);
  const X11Connection::Property area =
      connection.GetProperty(connection.Root(), connection.Atoms().netWorkArea, 16);
  if (area.type != XCB_ATOM_CARDINAL || area.format != 32 || area.bytes.size() < 16) return whole;
  std::uint32_t v[4] = {};
  std::memcpy(v, area.bytes.data(), sizeof(v));
  const TRect reported = TRect::FromSize(static_cast<int>(v[0]), static_cast<int>(v[1]),
                                         static_cast<int>(v[2]), static_cast<int>(v[3]));
  return reported.IsEmpty() ? whole : reported;
}

X11Cursors::X11Cursors(const X11Connection& connection) : m_connection(&connection) {}

X11Cursors::~X11Cursors() {
  if (m_context != nullptr) xcb_cursor_context_free(m_context);
}

xcb_cursor_t X11Cursors::Of(CursorShape shape) {
  if (m_context == nullptr &&
      xcb_cursor_context_new(m_connection->Get(),
                             const_cast<xcb_screen_t*>(&m_connection->Screen()), &m_context) < 0) {
    m_context = nullptr;
    return XCB_NONE;
  }
  xcb_cursor_t& cursor = shape == CursorShape::IBeam ? m_ibeam : m_arrow;
  // The theme's names; a theme without them falls back to X's cursor font.
  if (cursor == XCB_NONE) {
    cursor = xcb_cursor_load_cursor(m_context, shape == CursorShape::IBeam ? "xterm" : "left_ptr");
  }
  return cursor;
}

}  // namespace mp
