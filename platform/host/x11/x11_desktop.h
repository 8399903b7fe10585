// What the X11 host asks of the desktop itself: the resolution (the
// Xft.dpi resource or the screen's size), the work area (_NET_WORKAREA or
// the screen), the bell, and the pointer's shapes from the cursor theme.
#pragma once

#include <xcb/xcb.h>

#include <string_view>

#include "platform/graphics/geometry.h"
#include "platform/host/host.h"
#include "platform/host/x11/x11_connection.h"

struct xcb_cursor_context_t;

namespace mp {

// An Xft.dpi value as pixels per inch, rounded; 0 when it is no usable
// resolution.
int DpiFromResourceValue(std::string_view value);
// A screen's resolution from its width in pixels and millimetres, rounded;
// 0 when unknown.
int DpiFromScreenSize(int pixels, int millimetres);
// The Xft.dpi entry of a resource database's text (RESOURCE_MANAGER, as
// xrdb sets it), as pixels per inch; 0 where there is none usable.
int XftDpiFromResources(std::string_view resources);

// The Xft.dpi resource where set, else the screen's own; 0 when neither.
int PixelsPerInch(const X11Connection& connection);
// The work area (the screen less its panels) where the window manager
// tells one, else the whole screen.
TRect WorkArea(const X11Connection& connection);

// The desktop's pointer shapes, loaded when first shown.
class X11Cursors {
 public:
  explicit X11Cursors(const X11Connection& connection);
  ~X11Cursors();
  X11Cursors(const X11Cursors&) = delete;
  X11Cursors& operator=(const X11Cursors&) = delete;

  [[nodiscard]] xcb_cursor_t Of(CursorShape shape);

 private:
  const X11Connection* m_connection;
  xcb_cursor_context_t* m_context = nullptr;
  xcb_cursor_t m_arrow = XCB_NONE;
  xcb_cursor_t m_ibeam = XCB_NONE;
};

}  // namespace mp
