#include "platform/host/sdl/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>

namespace mp {

namespace {

// How long the owner may take over each answer (SDL waits as long for its one).
constexpr std::chrono::milliseconds kAnswerTimeout{1000};
// What a ChangeProperty request carries besides its data, a big request 4 bytes more.
constexpr std::size_t kChangePropertyHeader = 24 + 4;
// An owner that sends pieces without end would hold the window and grow the
// text for ever; past either bound the paste gives nothing, as when the owner
// stops answering. 64 MiB is four times what the program can copy back out
// (one X request, 16 MiB) and far beyond any text its fields are for.
constexpr std::size_t kMaxPastedBytes = std::size_t{64} << 20;
// That much arrives in pieces within a second, in a sanitizer build on a
// busy machine too; the window does not respond while the paste waits, so
// the bound is generous but no more.
constexpr std::chrono::seconds kTransferTimeout{10};

using Clock = std::chrono::steady_clock;

Display* AsDisplay(void* display) {
  return static_cast<Display*>(display);
}

// Each answer is waited for a second at most, and none past the transfer's end.
Clock::time_point AnswerDeadline(Clock::time_point giveUp) {
  return std::min(Clock::now() + kAnswerTimeout, giveUp);
}

// What picks out the news of a change of a property of `window`.
auto PropertyChangesOf(unsigned long window) {
  return [window](const void* event) {
    return X11EventType(event) == XCB_PROPERTY_NOTIFY &&
           static_cast<const xcb_property_notify_event_t*>(event)->window == window;
  };
}

}  // namespace

X11Clipboard::X11Clipboard(void* connection, X11Events& events, void* sdlDisplay)
    : m_display(connection),
      m_events(&events),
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
  const Clock::time_point giveUp = Clock::now() + kTransferTimeout;
  const std::optional<unsigned long> property = WaitForConversion(window, giveUp);
  if (!property || *property == None) return std::nullopt;  // no text to give
  // The owner's writing of the property came before its answer; that news is old.
  while (m_events->Take(PropertyChangesOf(window), Clock::now())) continue;
  auto [type, text] = TakeProperty(window, kMaxPastedBytes);
  if (type == m_utf8) return std::move(text);
  if (type != m_incr) return std::nullopt;
  // In pieces: taking the property asked for the first; each comes as a new
  // value of it, and an empty one ends the text.
  text.clear();
  for (;;) {
    if (!WaitForNewValue(window, giveUp)) return std::nullopt;
    auto [pieceType, piece] = TakeProperty(window, kMaxPastedBytes - text.size());
    if (pieceType != m_utf8) return std::nullopt;
    if (piece.empty()) return std::move(text);
    text += piece;
  }
}

std::optional<unsigned long> X11Clipboard::WaitForConversion(unsigned long window,
                                                             Clock::time_point giveUp) const {
  const X11Event answer = m_events->Take(
      [window](const void* event) {
        return X11EventType(event) == XCB_SELECTION_NOTIFY &&
               static_cast<const xcb_selection_notify_event_t*>(event)->requestor == window;
      },
      AnswerDeadline(giveUp));
  if (answer == nullptr) return std::nullopt;
  return static_cast<const xcb_selection_notify_event_t*>(answer.get())->property;
}

bool X11Clipboard::WaitForNewValue(unsigned long window, Clock::time_point giveUp) const {
  const Clock::time_point deadline = AnswerDeadline(giveUp);
  // Every change of the window's property is taken, the deletions that taking
  // each piece made too: left for the pointer, they would pile up for as long
  // as the transfer runs.
  while (const X11Event event = m_events->Take(PropertyChangesOf(window), deadline)) {
    const auto& change = *static_cast<const xcb_property_notify_event_t*>(event.get());
    if (change.atom == m_property && change.state == XCB_PROPERTY_NEW_VALUE) return true;
  }
  return false;
}

std::pair<unsigned long, std::string> X11Clipboard::TakeProperty(unsigned long window,
                                                                 std::size_t maxBytes) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::string bytes;
  // The length counts 4-byte units: one more than `maxBytes` fills, so that
  // a longer value shows without all of it being read.
  const auto units = static_cast<long>(maxBytes / 4 + 1);
  if (XGetWindowProperty(AsDisplay(m_display), window, m_property, 0, units, True, AnyPropertyType,
                         &type, &format, &count, &left, &data) != Success) {
    return {None, {}};
  }
  if (data != nullptr) {
    if (format == 8) bytes.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  // Text comes in bytes: a value in 16- or 32-bit units is none, whatever
  // its type says (only INCR's announcement of the size is one).
  if (format != 8 && type != m_incr) return {None, {}};
  if (left > 0 || bytes.size() > maxBytes) return {None, {}};
  return {type, std::move(bytes)};
}

}  // namespace mp
