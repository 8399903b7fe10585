// The floor below SDL: a bare Xlib window, placed and sized as the program's
// client area, filled with the window's background colour from a frame in
// memory, presented once mapped and again on each expose. With
// --input-method it also opens the locale's input method and an input
// context for the window, as any window that takes typed text must. The
// real-window benchmark measures what a host without SDL could reach.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/floor/floor_window.h"

namespace {

using floor_window::kHeight;
using floor_window::kLeft;
using floor_window::kTop;
using floor_window::kWidth;
// The grey as 0x00RRGGBB.
constexpr std::uint32_t kFace = 0x010101U * floor_window::kFaceGrey;

}  // namespace

int main(int argc, char** argv) {
  const bool inputMethod = argc > 1 && std::strcmp(argv[1], "--input-method") == 0;
  if (inputMethod) {
    std::setlocale(LC_ALL, "");
    XSetLocaleModifiers("");
  }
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
  if (inputMethod) {
    XIM im = XOpenIM(display, nullptr, nullptr, nullptr);
    if (im != nullptr) {
      XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window,
                XNFocusWindow, window, nullptr);
    }
  }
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
