// Clipboard owners that give no text, for the paste's faults.
//
//   endless_clipboard_owner PIECE_BYTES PAUSE_MS
//     answers every request on CLIPBOARD with a transfer in pieces, then
//     sends a new piece each time the requestor takes one, and never the
//     empty piece that would end the text;
//   endless_clipboard_owner --no-text none|string32 clipboard|primary
//     answers every request on that selection at once with no text: the
//     property None (it cannot convert), or a value of type STRING in 32-bit
//     units, which is no text whatever its type says.
//
// Runs on $DISPLAY until another client takes the selection or the X server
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

void Answer(Display* display, const XSelectionRequestEvent& request, Atom property) {
  XEvent answer{};
  answer.xselection.type = SelectionNotify;
  answer.xselection.requestor = request.requestor;
  answer.xselection.selection = request.selection;
  answer.xselection.target = request.target;
  answer.xselection.property = property;
  answer.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, NoEventMask, &answer);
  XFlush(display);
}

void TakeSelection(Display* display, Atom selection) {
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, selection, window, CurrentTime);
  XSync(display, False);
}

// The --no-text owner: every request answered at once, with no text.
int ServeNoText(Display* display, bool asWords, Atom selection) {
  TakeSelection(display, selection);
  const Atom string = XInternAtom(display, "STRING", False);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionClear) break;
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    if (!asWords) {
      Answer(display, request, None);
      continue;
    }
    const long words[] = {0x6f6c6c65, 0x00000068};  // bytes of "ello", "h"
    XChangeProperty(display, request.requestor, request.property, string, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(words), 2);
    Answer(display, request, request.property);
  }
  XCloseDisplay(display);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool noText = argc == 4 && std::string(argv[1]) == "--no-text";
  if (argc != 3 && !noText) {
    std::fprintf(stderr,
                 "usage: %s PIECE_BYTES PAUSE_MS\n"
                 "       %s --no-text none|string32 clipboard|primary\n",
                 argv[0], argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  if (noText) {
    const Atom selection = std::string(argv[3]) == "primary" ? XA_PRIMARY : clipboard;
    return ServeNoText(display, std::string(argv[2]) == "string32", selection);
  }
  const std::string piece(std::strtoul(argv[1], nullptr, 10), 'e');
  const std::chrono::milliseconds pause{std::strtol(argv[2], nullptr, 10)};
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom incr = XInternAtom(display, "INCR", False);
  TakeSelection(display, clipboard);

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
      Answer(display, request, request.property);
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
