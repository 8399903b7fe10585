/*
 * Collects dirty rectangles of a frame and writes them to an X window with XPutImage, through
 * Xlib. Present and PresentAgain add rectangles to m_kept and then call SendDue, which passes them
 * on through SendKept to Send once the window has been exposed and the interval is over. Only a
 * view of the frame is kept, so its memory must last until the rectangles go out, and they show
 * what the pixels are then, not at the Present call.
 */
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

// Adds `r` to the rectangles kept: into one it overlaps or touches, so that
// the moves of a stroke make a few rectangles rather than many; past a
// handful, everything becomes one.
void KeepMerged(std::vector<TRect>& kept, const TRect& r) {
  constexpr std::size_t kMostKept = 8;
  if (r.IsEmpty()) return;
  for (TRect& k : kept) {
    // Growing by one pixel makes rectangles that merely touch intersect: 0,0,10,10 becomes
    // -1,-1,11,11, which meets 10,0,20,10, and the two are kept as 0,0,20,10. Only the first match
    // takes `r`, so kept rectangles may still overlap one another.
    const TRect grown{k.Left - 1, k.Top - 1, k.Right + 1, k.Bottom + 1};
    if (!grown.Intersect(r).IsEmpty()) {
      k = k.Union(r);
      return;
    }
  }
  kept.push_back(r);
  if (kept.size() > kMostKept) {
    TRect all = kept.front();
    for (const TRect& k : kept) all = all.Union(k);
    kept.assign(1, all);
  }
}

// Whether the server stores pixels of `depth` in 32 bits.
bool ThirtyTwoBitPixels(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  if (formats == nullptr) return false;
  bool found = false;
  for (int i = 0; i < count; ++i) {
    // Depth alone does not settle the storage: X servers may keep depth 24 in 24 or in 32 bits a
    // pixel.
    if (formats[i].depth == depth) found = formats[i].bits_per_pixel == kFrameBitsPerPixel;
  }
  XFree(formats);
  return found;
}

}  // namespace

bool X11Presenter::Attach(void* connection, unsigned long window) {
  // A failed call therefore leaves the presenter detached, and the connection of an earlier Attach
  // must still be open here.
  Detach();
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
  m_exposed = false;
  return true;
}

void X11Presenter::Detach() {
  if (m_gc != nullptr) XFreeGC(AsDisplay(m_display), static_cast<GC>(m_gc));
  m_display = nullptr;
  m_window = 0;
  m_gc = nullptr;
  m_kept.clear();
  m_keptFrame = {};
}

void X11Presenter::Present(const PixelView& frame, std::span<const TRect> dirty,
                           std::int64_t nowMs) {
  if (m_display == nullptr || frame.pixels == nullptr) return;
  // The same memory in another shape counts as another frame, since rectangles clipped to the old
  // bounds need not fit the new ones.
  const bool sameFrame = frame.pixels == m_keptFrame.pixels && frame.width == m_keptFrame.width &&
                         frame.height == m_keptFrame.height && frame.stride == m_keptFrame.stride;
  // What was kept of another frame is in this one's dirty rectangles too.
  if (!sameFrame) m_kept.clear();
  m_keptFrame = frame;
  for (const TRect& r : dirty) KeepMerged(m_kept, r.Intersect(frame.Bounds()));
  SendDue(nowMs);
}

std::optional<std::int64_t> X11Presenter::DueMs() const {
  if (m_kept.empty() || !m_exposed) return std::nullopt;
  // With the last send at 100, rectangles kept at 103 are due at 106. Before the first send, 0
  // makes them due at once.
  return m_sentOnce ? m_lastSendMs + kMinPresentIntervalMs : 0;
}

void X11Presenter::SendDue(std::int64_t nowMs) {
  const std::optional<std::int64_t> due = DueMs();
  if (!due || nowMs < *due) return;
  m_lastSendMs = nowMs;
  m_sentOnce = true;
  SendKept();
}

bool X11Presenter::PresentAgain(std::int64_t nowMs) {
  if (m_display == nullptr) return false;
  // Set before the frame is looked for, so that the first Present after an exposure without a
  // frame can send.
  m_exposed = true;
  if (m_keptFrame.pixels == nullptr) return false;
  KeepMerged(m_kept, m_keptFrame.Bounds());
  SendDue(nowMs);
  return true;
}

void X11Presenter::WindowMayResize(int width, int height) {
  // This comes before the frame is forgotten, because the kept rectangles are read from its
  // memory. It ignores the interval and leaves m_lastSendMs as it was.
  SendKept();
  if (width != m_keptFrame.width || height != m_keptFrame.height) m_keptFrame = {};
}

void X11Presenter::SendKept() {
  if (m_kept.empty() || !m_exposed) return;
  const std::vector<TRect> kept = std::move(m_kept);
  m_kept.clear();
  Send(m_keptFrame, kept);
}

void X11Presenter::Send(const PixelView& frame, std::span<const TRect> dirty) {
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
  // Pixels are integers in the machine's own byte order; Xlib swaps them if the server's order
  // differs.
  image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image.bitmap_unit = kFrameBitsPerPixel;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = kFrameBitsPerPixel;
  image.depth = kFrameDepth;
  // The stride counts pixels, while Xlib wants bytes from row to row.
  image.bytes_per_line = frame.stride * static_cast<int>(sizeof(Pixel));
  image.bits_per_pixel = kFrameBitsPerPixel;
  image.red_mask = kRedMask;
  image.green_mask = kGreenMask;
  image.blue_mask = kBlueMask;
  // XInitImage checks the fields and fills in the image's function pointers, so it must follow the
  // settings above.
  if (XInitImage(&image) == 0) return;
  bool sent = false;
  for (const TRect& wanted : dirty) {
    const TRect r = wanted.Intersect(bounds);
    if (r.IsEmpty()) continue;
    XPutImage(display, m_window, static_cast<GC>(m_gc), &image, r.Left, r.Top, r.Left, r.Top,
              static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
    sent = true;
  }
  // One flush after the loop writes out the buffered requests without awaiting a reply, as XSync
  // would.
  if (sent) XFlush(display);
}

}  // namespace mp
