#include "platform/host/sdl/x11_present.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>

namespace mp {

namespace {

constexpr int kFrameDepth = 24;
constexpr int kFrameBitsPerPixel = 32;
constexpr unsigned long kRedMask = 0xFF0000;
constexpr unsigned long kGreenMask = 0x00FF00;
constexpr unsigned long kBlueMask = 0x0000FF;

Display* AsDisplay(void* display) {
  return static_cast<Display*>(display);
}

// Whether the server stores pixels of `depth` in 32 bits.
bool ThirtyTwoBitPixels(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  if (formats == nullptr) return false;
  bool found = false;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) found = formats[i].bits_per_pixel == kFrameBitsPerPixel;
  }
  XFree(formats);
  return found;
}

}  // namespace

bool X11Presenter::Attach(void* connection, unsigned long window) {
  Display* display = AsDisplay(connection);
  if (display == nullptr || window == 0) return false;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.visual == nullptr) {
    return false;
  }
  const Visual& visual = *attributes.visual;
  if (attributes.depth != kFrameDepth || visual.red_mask != kRedMask ||
      visual.green_mask != kGreenMask || visual.blue_mask != kBlueMask ||
      !ThirtyTwoBitPixels(display, kFrameDepth)) {
    return false;
  }
  XGCValues values{};
  values.graphics_exposures = False;
  GC gc = XCreateGC(display, window, GCGraphicsExposures, &values);
  if (gc == nullptr) return false;
  m_display = display;
  m_window = window;
  m_gc = gc;
  return true;
}

void X11Presenter::Present(const PixelView& frame, std::span<const TRect> dirty) {
  if (m_display == nullptr || frame.pixels == nullptr) return;
  const TRect bounds = frame.Bounds();
  if (bounds.IsEmpty()) return;
  Display* display = AsDisplay(m_display);
  // An image header over the frame's memory; Xlib reads the rows of each
  // rectangle from it while building the request.
  XImage image{};
  image.width = frame.width;
  image.height = frame.height;
  image.format = ZPixmap;
  image.data = reinterpret_cast<char*>(frame.pixels);
  image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image.bitmap_unit = kFrameBitsPerPixel;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = kFrameBitsPerPixel;
  image.depth = kFrameDepth;
  image.bytes_per_line = frame.stride * static_cast<int>(sizeof(Pixel));
  image.bits_per_pixel = kFrameBitsPerPixel;
  image.red_mask = kRedMask;
  image.green_mask = kGreenMask;
  image.blue_mask = kBlueMask;
  if (XInitImage(&image) == 0) return;
  bool sent = false;
  for (const TRect& wanted : dirty) {
    const TRect r = wanted.Intersect(bounds);
    if (r.IsEmpty()) continue;
    XPutImage(display, m_window, static_cast<GC>(m_gc), &image, r.Left, r.Top, r.Left, r.Top,
              static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
    sent = true;
  }
  if (sent) XFlush(display);
}

}  // namespace mp
