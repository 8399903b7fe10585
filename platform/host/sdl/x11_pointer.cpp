#include "platform/host/sdl/x11_pointer.h"

#include <SDL_events.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <pthread.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "platform/host/sdl/x11_desktop.h"

// Last: for the Display's request buffer. It defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace mp {

namespace {

constexpr unsigned kButtonMasks = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                  XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
constexpr unsigned kGrabEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
constexpr int kMsPerSecond = 1000;
constexpr long kNsPerMs = 1000000;
// The top bit of an event's type says another client sent it.
constexpr unsigned kEventTypeMask = 0x7F;

Display* AsDisplay(void* display) {
  return static_cast<Display*>(display);
}

xcb_connection_t* AsConnection(void* connection) {
  return static_cast<xcb_connection_t*>(connection);
}

unsigned ModsFromX(unsigned state) {
  return ((state & XCB_MOD_MASK_SHIFT) != 0 ? unsigned{kModShift} : 0U) |
         ((state & XCB_MOD_MASK_CONTROL) != 0 ? unsigned{kModCtrl} : 0U) |
         ((state & XCB_MOD_MASK_1) != 0 ? unsigned{kModAlt} : 0U);
}

std::optional<TMouseButton> ButtonFromX(unsigned button) {
  switch (button) {
    case XCB_BUTTON_INDEX_1: return mbLeft;
    case XCB_BUTTON_INDEX_2: return mbMiddle;
    case XCB_BUTTON_INDEX_3: return mbRight;
    default: return std::nullopt;  // the wheel (4 to 7) and the side buttons
  }
}

unsigned MaskOfButton(unsigned button) {
  // X numbers the button masks in the buttons' order, one bit each.
  constexpr unsigned kFirstMask = XCB_BUTTON_MASK_1;
  return button >= XCB_BUTTON_INDEX_1 && button <= XCB_BUTTON_INDEX_5
             ? kFirstMask << (button - XCB_BUTTON_INDEX_1)
             : 0U;
}

HostEvent Mouse(HostEvent::Type type, int x, int y, unsigned state) {
  HostEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.mods = ModsFromX(state);
  return e;
}

int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

void DeselectRawMoves(Display* sdl, XIEventMask* masks, int count) {
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    if (masks[i].mask_len >= XIMaskLen(XI_RawMotion) && XIMaskIsSet(masks[i].mask, XI_RawMotion)) {
      masks[i].mask[XI_RawMotion >> 3] &= static_cast<unsigned char>(~(1U << (XI_RawMotion & 7)));
      changed = true;
    }
  }
  if (changed) XISelectEvents(sdl, DefaultRootWindow(sdl), masks, count);
  XFree(masks);
}

// SDL asks for the raw moves of every pointer, for a relative mode the
// program never uses; each would wake the program and read SDL's connection
// on every move of a drag, besides the move itself on the pointer's.
void StopRawMoves(Display* sdl) {
  int opcode = 0;
  int firstEvent = 0;
  int firstError = 0;
  if (XQueryExtension(sdl, "XInputExtension", &opcode, &firstEvent, &firstError) == 0) return;
  // A server whose input extension is older refuses the requests; that only
  // means SDL asked for no raw moves there.
  XSync(sdl, False);
  const XErrorHandler previous = XSetErrorHandler(IgnoreError);
  int count = 0;
  XIEventMask* masks = XIGetSelectedEvents(sdl, DefaultRootWindow(sdl), &count);
  if (masks != nullptr) DeselectRawMoves(sdl, masks, count);
  XSync(sdl, False);
  XSetErrorHandler(previous);
}

// Xlib's flush reads the connection as well, and more than once; it is
// only needed when requests wait in the buffer.
void FlushIfBuffered(Display* display) {
  if (display->bufptr != display->buffer) XFlush(display);
}

// A move to where a motion or crossing event of `window` puts the pointer;
// `buttonsHeld` takes the buttons it says are held.
template <class PointerEvent>
std::optional<HostEvent> MoveOf(const PointerEvent& x, unsigned long window,
                                unsigned& buttonsHeld) {
  if (x.event != window) return std::nullopt;
  buttonsHeld = x.state & kButtonMasks;
  return Mouse(HostEvent::Type::MouseMove, x.event_x, x.event_y, x.state);
}

struct EventDeleter {
  void operator()(xcb_generic_event_t* event) const { std::free(event); }
};

}  // namespace

bool X11Pointer::Attach(SDL_Window* window, void* connection) {
  const std::optional<X11WindowHandle> x11 = X11HandleOf(window);
  if (!x11 || connection == nullptr) return false;
  Display* display = AsDisplay(connection);
  m_display = connection;
  m_connection = XGetXCBConnection(display);
  m_sdlDisplay = x11->display;
  m_window = x11->window;
  m_buttonsHeld = 0;
  m_readable = false;
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  sigaddset(&quitSignals, SIGINT);
  sigaddset(&quitSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &quitSignals, &m_waitMask);
  sigdelset(&m_waitMask, SIGINT);
  sigdelset(&m_waitMask, SIGTERM);
  // The events of this connection are read here, with xcb, which reads the
  // socket only when asked to; Xlib would try it once more after each event.
  XSetEventQueueOwner(display, XCBOwnsEventQueue);
  XGrabButton(display, AnyButton, AnyModifier, m_window, False, kGrabEvents, GrabModeAsync,
              GrabModeAsync, None, None);
  StopRawMoves(AsDisplay(m_sdlDisplay));
  XFlush(display);
  XFlush(AsDisplay(m_sdlDisplay));
  return true;
}

std::optional<HostEvent> X11Pointer::Poll() {
  xcb_connection_t* connection = AsConnection(m_connection);
  using EventPtr = std::unique_ptr<xcb_generic_event_t, EventDeleter>;
  EventPtr event(m_readable ? xcb_poll_for_event(connection)
                            : xcb_poll_for_queued_event(connection));
  m_readable = false;
  while (event != nullptr) {
    // Errors come here too, for requests nobody waits on; they are dropped.
    if (std::optional<HostEvent> e = Translate(event.get())) return e;
    event.reset(xcb_poll_for_queued_event(connection));
  }
  return std::nullopt;
}

std::optional<HostEvent> X11Pointer::Translate(const void* xcbEvent) {
  const auto& any = *static_cast<const xcb_generic_event_t*>(xcbEvent);
  switch (any.response_type & kEventTypeMask) {
    case XCB_MOTION_NOTIFY:
      return MoveOf(*static_cast<const xcb_motion_notify_event_t*>(xcbEvent), m_window,
                    m_buttonsHeld);
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
      // A crossing carries the pointer's place too.
      return MoveOf(*static_cast<const xcb_enter_notify_event_t*>(xcbEvent), m_window,
                    m_buttonsHeld);
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto& x = *static_cast<const xcb_button_press_event_t*>(xcbEvent);
      if (x.event != m_window) return std::nullopt;
      const bool press = (any.response_type & kEventTypeMask) == XCB_BUTTON_PRESS;
      // X's state is that from before the event.
      const unsigned changed = MaskOfButton(x.detail);
      const unsigned before = x.state & kButtonMasks;
      m_buttonsHeld = press ? before | changed : before & ~changed;
      const std::optional<TMouseButton> button = ButtonFromX(x.detail);
      if (!button) return std::nullopt;
      HostEvent e = Mouse(press ? HostEvent::Type::MouseDown : HostEvent::Type::MouseUp, x.event_x,
                          x.event_y, x.state);
      e.button = *button;
      return e;
    }
    default: return std::nullopt;
  }
}

bool X11Pointer::Wait(int timeoutMs, bool watchConnections) {
  Display* sdl = AsDisplay(m_sdlDisplay);
  FlushIfBuffered(AsDisplay(m_display));
  FlushIfBuffered(sdl);
  // What SDL's connection has read already would not wake the poll.
  if (XEventsQueued(sdl, QueuedAlready) > 0) return true;
  xcb_connection_t* ours = AsConnection(m_connection);
  // A connection the server has closed stays readable; SDL hears of the
  // loss on its own.
  const bool oursOpen = xcb_connection_has_error(ours) == 0;
  pollfd fds[2] = {{ConnectionNumber(sdl), POLLIN, 0}, {xcb_get_file_descriptor(ours), POLLIN, 0}};
  timespec timeout{timeoutMs / kMsPerSecond, (timeoutMs % kMsPerSecond) * kNsPerMs};
  const nfds_t watched = !watchConnections ? 0 : (oursOpen ? 2 : 1);
  const int ready = ppoll(fds, watched, timeoutMs < 0 ? nullptr : &timeout, &m_waitMask);
  if (ready < 0) return true;  // a signal
  m_readable = oursOpen && fds[1].revents != 0;
  return fds[0].revents != 0;
}

bool X11Pointer::UsesSdlEvent(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return false;
    case SDL_MOUSEMOTION: return m_buttonsHeld == 0;
    default: return true;
  }
}

}  // namespace mp
