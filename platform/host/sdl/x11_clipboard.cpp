#include "platform/host/sdl/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <climits>

namespace mp {

namespace {

// How long the owner may take over each answer (SDL waits as long for its one).
constexpr std::chrono::milliseconds kAnswerTimeout{1000};
// What a ChangeProperty request carries besides its data, a big request 4 bytes more.
constexpr std::size_t kChangePropertyHeader = 24 + 4;

Display* AsDisplay(void* display) {
  return static_cast<Display*>(display);
}

}  // namespace

X11Clipboard::X11Clipboard(void* connection, void* sdlDisplay)
    : m_display(connection),
      m_sdlDisplay(sdlDisplay),
      m_clipboard(XInternAtom(AsDisplay(connection), "CLIPBOARD", False)),
      m_utf8(XInternAtom(AsDisplay(connection), "UTF8_STRING", False)),
      m_incr(XInternAtom(AsDisplay(connection), "INCR", False)),
      m_property(XInternAtom(AsDisplay(connection), "MIXPAINT_CLIPBOARD", False)) {}

std::size_t X11Clipboard::MaxTextBytes() const {
  Display* display = AsDisplay(m_display);
  // In units of 4 bytes; 0 when the server has no big requests.
  long units = XExtendedMaxRequestSize(display);
  if (units == 0) units = XMaxRequestSize(display);
  return static_cast<std::size_t>(units) * 4 - kChangePropertyHeader;
}

void X11Clipboard::NoteSdlOwns() {
  // SDL's request to own the clipboard must be done before we ask who does.
  XSync(AsDisplay(m_sdlDisplay), False);
  m_sdlOwner = XGetSelectionOwner(AsDisplay(m_display), m_clipboard);
}

bool X11Clipboard::OwnedElsewhere() const {
  const Window owner = XGetSelectionOwner(AsDisplay(m_display), m_clipboard);
  return owner != None && owner != m_sdlOwner;
}

std::optional<std::string> X11Clipboard::Read() const {
  Display* display = AsDisplay(m_display);
  // A window of our own for the owner to put the text on, and to hear from.
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, window, PropertyChangeMask);
  XConvertSelection(display, m_clipboard, m_utf8, m_property, window, CurrentTime);
  std::optional<std::string> text = Receive(window);
  XDestroyWindow(display, window);
  XFlush(display);
  return text;
}

std::optional<std::string> X11Clipboard::Receive(unsigned long window) const {
  Display* display = AsDisplay(m_display);
  XEvent event;
  if (!WaitFor(window, SelectionNotify, &event)) return std::nullopt;
  if (event.xselection.property == None) return std::nullopt;  // no text to give
  // The owner's writing of the property came before its answer; that news is old.
  while (XCheckTypedWindowEvent(display, window, PropertyNotify, &event)) continue;
  auto [type, text] = TakeProperty(window);
  if (type == m_utf8) return std::move(text);
  if (type != m_incr) return std::nullopt;
  // In pieces: taking the property asked for the first; each comes as a new
  // value of it, and an empty one ends the text.
  text.clear();
  for (;;) {
    if (!WaitFor(window, PropertyNotify, &event)) return std::nullopt;
    auto [pieceType, piece] = TakeProperty(window);
    if (pieceType != m_utf8) return std::nullopt;
    if (piece.empty()) return std::move(text);
    text += piece;
  }
}

bool X11Clipboard::WaitFor(unsigned long window, int type, void* event) const {
  Display* display = AsDisplay(m_display);
  auto* x = static_cast<XEvent*>(event);
  const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
  for (;;) {
    // Takes from what has arrived; other events stay queued for their readers.
    while (XCheckTypedWindowEvent(display, window, type, x)) {
      if (type != PropertyNotify) return true;
      if (x->xproperty.atom == m_property && x->xproperty.state == PropertyNewValue) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));  // EINTR (a signal) just checks again
  }
}

std::pair<unsigned long, std::string> X11Clipboard::TakeProperty(unsigned long window) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::string bytes;
  // The length counts 4-byte units: as much as there can be.
  if (XGetWindowProperty(AsDisplay(m_display), window, m_property, 0, INT_MAX / 4, True,
                         AnyPropertyType, &type, &format, &count, &left, &data) != Success) {
    return {None, {}};
  }
  if (data != nullptr) {
    if (format == 8) bytes.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  return {type, std::move(bytes)};
}

}  // namespace mp
