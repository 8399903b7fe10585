#include "platform/host/sdl/x11_pointer.h"

#include <SDL_events.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <pthread.h>
#include <xcb/xcb.h>

#include "platform/host/sdl/x11_desktop.h"

// Last: for the Display's request buffer. It defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace mp {

namespace {

constexpr unsigned kButtonMasks = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                  XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
constexpr unsigned kCrossingEvents = PointerMotionMask | EnterWindowMask | LeaveWindowMask;
constexpr unsigned kGrabEvents = ButtonPressMask | ButtonReleaseMask | kCrossingEvents;
constexpr int kMsPerSecond = 1000;
constexpr long kNsPerMs = 1000000;

Display* AsDisplay(void* display) {
  return static_cast<Display*>(display);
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

// X's wheel buttons: a press is one notch (4 away from the user, 5 towards,
// 6 left, 7 right); their releases mean nothing.
constexpr unsigned kWheelUp = 4;
constexpr unsigned kWheelRight = 7;

TPoint NotchOfWheelButton(unsigned button) {
  switch (button) {
    case kWheelUp: return {0, 1};
    case kWheelUp + 1: return {0, -1};
    case kWheelUp + 2: return {-1, 0};
    case kWheelRight: return {1, 0};
    default: return {0, 0};
  }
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

// Takes `event` out of the input extension's events `display` selected on
// `window`.
void DeselectInputEvent(Display* display, Window window, int event) {
  int count = 0;
  XIEventMask* masks = XIGetSelectedEvents(display, window, &count);
  if (masks == nullptr) return;
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    if (masks[i].mask_len >= XIMaskLen(event) && XIMaskIsSet(masks[i].mask, event)) {
      masks[i].mask[event >> 3] &= static_cast<unsigned char>(~(1U << (event & 7)));
      changed = true;
    }
  }
  if (changed) XISelectEvents(display, window, masks, count);
  XFree(masks);
}

// The pointer's moves come on the program's own connection, in order with
// its presses; SDL's copy of each would wake the program and read SDL's
// connection once more per move. SDL asks for them three ways: the core
// events, the input extension's moves on the window (while any client asks
// for those, the server gives no client the core ones) and its raw moves of
// every pointer, for a relative mode the program never uses.
void StopSdlMoves(Display* sdl, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(sdl, window, &attributes) != 0 &&
      (attributes.your_event_mask & PointerMotionMask) != 0) {
    XSelectInput(sdl, window, attributes.your_event_mask & ~PointerMotionMask);
  }
  int opcode = 0;
  int firstEvent = 0;
  int firstError = 0;
  if (XQueryExtension(sdl, "XInputExtension", &opcode, &firstEvent, &firstError) == 0) return;
  // A server whose input extension is older refuses the requests; that only
  // means SDL asked for none of these moves there.
  XSync(sdl, False);
  const XErrorHandler previous = XSetErrorHandler(IgnoreError);
  DeselectInputEvent(sdl, DefaultRootWindow(sdl), XI_RawMotion);
  DeselectInputEvent(sdl, window, XI_Motion);
  XSync(sdl, False);
  XSetErrorHandler(previous);
}

// Xlib's flush reads the connection as well, and more than once; it is
// only needed when requests wait in the buffer. True when it flushed.
bool FlushIfBuffered(Display* display) {
  if (display->bufptr == display->buffer) return false;
  XFlush(display);
  return true;
}

// A move to where a motion or crossing event of `window` puts the pointer.
template <class PointerEvent>
std::optional<HostEvent> MoveOf(const PointerEvent& x, unsigned long window) {
  if (x.event != window) return std::nullopt;
  return Mouse(HostEvent::Type::MouseMove, x.event_x, x.event_y, x.state);
}

}  // namespace

bool X11Pointer::Attach(SDL_Window* window, void* connection, X11Events& events) {
  const std::optional<X11WindowHandle> x11 = X11HandleOf(window);
  if (!x11 || connection == nullptr) return false;
  Display* display = AsDisplay(connection);
  m_display = connection;
  m_events = &events;
  m_sdlDisplay = x11->display;
  m_window = x11->window;
  m_leavePending = false;
  m_lastMove.reset();
  m_readable = false;
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  sigaddset(&quitSignals, SIGINT);
  sigaddset(&quitSignals, SIGTERM);
  sigaddset(&quitSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &quitSignals, &m_waitMask);
  sigdelset(&m_waitMask, SIGINT);
  sigdelset(&m_waitMask, SIGTERM);
  sigdelset(&m_waitMask, SIGHUP);
  XGrabButton(display, AnyButton, AnyModifier, m_window, False, kGrabEvents, GrabModeAsync,
              GrabModeAsync, None, None);
  // Other clients may select the window's moves too; only presses are one
  // client's alone.
  XSelectInput(display, m_window, kCrossingEvents);
  StopSdlMoves(AsDisplay(m_sdlDisplay), m_window);
  XFlush(display);
  XFlush(AsDisplay(m_sdlDisplay));
  return true;
}

std::optional<HostEvent> X11Pointer::Poll() {
  if (m_leavePending) {
    m_leavePending = false;
    m_lastMove.reset();
    HostEvent leave;
    leave.type = HostEvent::Type::MouseLeave;
    return leave;
  }
  X11Event event = m_events->Next(m_readable);
  m_readable = false;
  while (event != nullptr) {
    // Errors come here too, for requests nobody waits on, and what the
    // clipboard no longer waits for; they are dropped.
    std::optional<HostEvent> e = Translate(event.get());
    if (e && !MovesNowhere(*e)) return e;
    event = m_events->Next(false);
  }
  return std::nullopt;
}

bool X11Pointer::MovesNowhere(const HostEvent& e) {
  if (e.type != HostEvent::Type::MouseMove) {
    m_lastMove.reset();
    return false;
  }
  const TPoint place{e.x, e.y};
  const bool nowhere = m_lastMove == place;
  m_lastMove = place;
  return nowhere;
}

std::optional<HostEvent> X11Pointer::Translate(const void* xcbEvent) {
  const unsigned type = X11EventType(xcbEvent);
  switch (type) {
    case XCB_MOTION_NOTIFY:
      return MoveOf(*static_cast<const xcb_motion_notify_event_t*>(xcbEvent), m_window);
    case XCB_ENTER_NOTIFY:
      // A crossing carries the pointer's place too.
      return MoveOf(*static_cast<const xcb_enter_notify_event_t*>(xcbEvent), m_window);
    case XCB_LEAVE_NOTIFY: return TranslateLeave(xcbEvent);
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto& x = *static_cast<const xcb_button_press_event_t*>(xcbEvent);
      if (x.event != m_window) return std::nullopt;
      const bool press = type == XCB_BUTTON_PRESS;
      if (const TPoint notch = NotchOfWheelButton(x.detail); notch.X != 0 || notch.Y != 0) {
        if (!press) return std::nullopt;
        HostEvent e = Mouse(HostEvent::Type::Wheel, x.event_x, x.event_y, x.state);
        e.wheelX = notch.X;
        e.wheelY = notch.Y;
        return e;
      }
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

std::optional<HostEvent> X11Pointer::TranslateLeave(const void* xcbEvent) {
  const auto& x = *static_cast<const xcb_leave_notify_event_t*>(xcbEvent);
  std::optional<HostEvent> move = MoveOf(x, m_window);
  // Leaving during a drag is a move outside; the release that ends the drag
  // there ends the grab too, and with it comes the leave proper.
  const bool dragging = (x.state & kButtonMasks) != 0 && x.mode != XCB_NOTIFY_MODE_UNGRAB;
  m_leavePending = move.has_value() && !dragging;
  return move;
}

bool X11Pointer::Wait(int timeoutMs, bool watchConnections, int alsoFd, bool alsoWritable) {
  Display* sdl = AsDisplay(m_sdlDisplay);
  FlushIfBuffered(AsDisplay(m_display));
  // What xcb read of SDL's connection while sending its requests or
  // awaiting a reply is in no queue of Xlib's yet, where neither SDL's pump
  // nor the poll would find it: it is taken into Xlib's first.
  if (FlushIfBuffered(sdl) || sdl->last_request_read != m_sdlLastRead) {
    XEventsQueued(sdl, QueuedAfterReading);
    m_sdlLastRead = sdl->last_request_read;
  }
  // What either connection has read already would not wake the poll.
  if (XEventsQueued(sdl, QueuedAlready) > 0) return true;
  if (m_events->HoldsEvents()) return false;
  // A connection the server has closed stays readable; SDL hears of the
  // loss on its own. poll skips the negative descriptors.
  const bool oursOpen = !m_events->Lost();
  pollfd fds[3] = {{ConnectionNumber(sdl), POLLIN, 0},
                   {oursOpen ? m_events->FileDescriptor() : -1, POLLIN, 0},
                   {alsoFd, static_cast<short>(alsoWritable ? POLLIN | POLLOUT : POLLIN), 0}};
  timespec timeout{timeoutMs / kMsPerSecond, (timeoutMs % kMsPerSecond) * kNsPerMs};
  const nfds_t watched = watchConnections ? 3 : 0;
  const int ready = ppoll(fds, watched, timeoutMs < 0 ? nullptr : &timeout, &m_waitMask);
  if (ready < 0) return true;  // a signal
  m_readable = oursOpen && fds[1].revents != 0;
  return fds[0].revents != 0;
}

bool X11Pointer::UsesSdlEvent(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION: return false;
    case SDL_WINDOWEVENT: return event.window.event != SDL_WINDOWEVENT_LEAVE;
    default: return true;
  }
}

}  // namespace mp
