// The floor below SDL: a bare Xlib window, placed and sized as the program's
// client area, filled with the window's background colour from a frame in
// memory, presented once mapped and again on each expose. The real-window
// benchmark measures what a host without SDL could reach.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kLeft = 200;
constexpr int kTop = 171;
constexpr int kWidth = 854;
constexpr int kHeight = 601;
constexpr std::uint32_t kFace = 0xF0F0F0;

}  // namespace

int main(int /*argc*/, char** /*argv*/) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask | StructureNotifyMask;
  const Window window = XCreateWindow(display, RootWindow(display, screen), kLeft, kTop, kWidth,
                                      kHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWBackPixmap | CWEventMask, &attributes);
  XStoreName(display, window, "floor");
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWidth) * kHeight, kFace);
  XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(frame.data()), kWidth, kHeight, 32, 0);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XPutImage(display, window, gc, image, 0, 0, 0, 0, kWidth, kHeight);
      XFlush(display);
    }
  }
}
