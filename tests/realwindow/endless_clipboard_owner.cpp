// A clipboard owner that never finishes its text: it answers every request
// with a transfer in pieces, then sends a new piece each time the requestor
// takes one, and never the empty piece that would end the text.
//
//   endless_clipboard_owner PIECE_BYTES PAUSE_MS
//
// Runs on $DISPLAY until another client takes the clipboard or the X server
// goes away. A requestor that gives up and destroys its window only makes
// its own piece fail to arrive; the owner then waits for the next request.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// The requestor's window may be gone by the time a piece is written.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

struct Transfer {
  Window requestor = None;
  Atom property = None;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PIECE_BYTES PAUSE_MS\n", argv[0]);
    return 2;
  }
  const std::string piece(std::strtoul(argv[1], nullptr, 10), 'e');
  const std::chrono::milliseconds pause{std::strtol(argv[2], nullptr, 10)};
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom incr = XInternAtom(display, "INCR", False);
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, clipboard, window, CurrentTime);
  XSync(display, False);

  Transfer transfer;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionClear) break;
    if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      transfer = {request.requestor, request.property};
      // The size announced is a lower bound of the whole, as the transfer allows.
      const long announced = static_cast<long>(piece.size());
      XSelectInput(display, transfer.requestor, PropertyChangeMask);
      XChangeProperty(display, transfer.requestor, transfer.property, incr, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&announced), 1);
      XEvent answer{};
      answer.xselection.type = SelectionNotify;
      answer.xselection.requestor = request.requestor;
      answer.xselection.selection = request.selection;
      answer.xselection.target = request.target;
      answer.xselection.property = request.property;
      answer.xselection.time = request.time;
      XSendEvent(display, request.requestor, False, NoEventMask, &answer);
      XFlush(display);
    } else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
               event.xproperty.window == transfer.requestor &&
               event.xproperty.atom == transfer.property) {
      // The requestor took the last value: the next piece, and never the end.
      std::this_thread::sleep_for(pause);
      XChangeProperty(display, transfer.requestor, transfer.property, utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(piece.data()),
                      static_cast<int>(piece.size()));
      XFlush(display);
    }
  }
  XCloseDisplay(display);
  return 0;
}
