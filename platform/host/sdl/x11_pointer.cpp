#include "platform/host/sdl/x11_pointer.h"

#include <SDL_events.h>
#include <X11/Xlib.h>
#include <poll.h>

#include "platform/host/sdl/x11_desktop.h"

namespace mp {

namespace {

constexpr unsigned kButtonMasks =
    Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
constexpr unsigned kGrabEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;

Display* AsDisplay(void* display) {
  return static_cast<Display*>(display);
}

unsigned ModsFromX(unsigned int state) {
  return ((state & ShiftMask) != 0 ? unsigned{kModShift} : 0U) |
         ((state & ControlMask) != 0 ? unsigned{kModCtrl} : 0U) |
         ((state & Mod1Mask) != 0 ? unsigned{kModAlt} : 0U);
}

std::optional<TMouseButton> ButtonFromX(unsigned int button) {
  switch (button) {
    case Button1: return mbLeft;
    case Button2: return mbMiddle;
    case Button3: return mbRight;
    default: return std::nullopt;  // the wheel (4 to 7) and the side buttons
  }
}

unsigned MaskOfButton(unsigned int button) {
  // X numbers the button masks in the buttons' order, one bit each.
  constexpr unsigned kFirstMask = Button1Mask;
  return button >= Button1 && button <= Button5 ? kFirstMask << (button - Button1) : 0U;
}

// X's wheel buttons: a press is one notch (4 away from the user, 5 towards,
// 6 left, 7 right); their releases mean nothing.
constexpr unsigned kWheelUp = 4;
constexpr unsigned kWheelRight = 7;

TPoint NotchOfWheelButton(unsigned int button) {
  switch (button) {
    case kWheelUp: return {0, 1};
    case kWheelUp + 1: return {0, -1};
    case kWheelUp + 2: return {-1, 0};
    case kWheelRight: return {1, 0};
    default: return {0, 0};
  }
}

HostEvent Mouse(HostEvent::Type type, int x, int y, unsigned int state) {
  HostEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.mods = ModsFromX(state);
  return e;
}

}  // namespace

bool X11Pointer::Attach(SDL_Window* window, void* connection) {
  const std::optional<X11WindowHandle> x11 = X11HandleOf(window);
  if (!x11 || connection == nullptr) return false;
  m_display = connection;
  m_sdlDisplay = x11->display;
  m_window = x11->window;
  m_buttonsHeld = 0;
  XGrabButton(AsDisplay(m_display), AnyButton, AnyModifier, m_window, False, kGrabEvents,
              GrabModeAsync, GrabModeAsync, None, None);
  XFlush(AsDisplay(m_display));
  return true;
}

std::optional<HostEvent> X11Pointer::Poll() {
  Display* display = AsDisplay(m_display);
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (std::optional<HostEvent> e = Translate(&event)) return e;
  }
  return std::nullopt;
}

std::optional<HostEvent> X11Pointer::Translate(const void* xevent) {
  const XEvent& x = *static_cast<const XEvent*>(xevent);
  if (x.xany.window != m_window) return std::nullopt;
  switch (x.type) {
    case MotionNotify:
      m_buttonsHeld = x.xmotion.state & kButtonMasks;
      return Mouse(HostEvent::Type::MouseMove, x.xmotion.x, x.xmotion.y, x.xmotion.state);
    case EnterNotify:
    case LeaveNotify:
      // A crossing carries the pointer's place too.
      m_buttonsHeld = x.xcrossing.state & kButtonMasks;
      return Mouse(HostEvent::Type::MouseMove, x.xcrossing.x, x.xcrossing.y, x.xcrossing.state);
    case ButtonPress:
    case ButtonRelease: {
      // X's state is that from before the event.
      const unsigned changed = MaskOfButton(x.xbutton.button);
      const unsigned before = x.xbutton.state & kButtonMasks;
      m_buttonsHeld = x.type == ButtonPress ? before | changed : before & ~changed;
      if (const TPoint notch = NotchOfWheelButton(x.xbutton.button); notch.X != 0 || notch.Y != 0) {
        if (x.type != ButtonPress) return std::nullopt;
        HostEvent e = Mouse(HostEvent::Type::Wheel, x.xbutton.x, x.xbutton.y, x.xbutton.state);
        e.wheelX = notch.X;
        e.wheelY = notch.Y;
        return e;
      }
      const std::optional<TMouseButton> button = ButtonFromX(x.xbutton.button);
      if (!button) return std::nullopt;
      HostEvent e =
          Mouse(x.type == ButtonPress ? HostEvent::Type::MouseDown : HostEvent::Type::MouseUp,
                x.xbutton.x, x.xbutton.y, x.xbutton.state);
      e.button = *button;
      return e;
    }
    default: return std::nullopt;
  }
}

void X11Pointer::Wait(int timeoutMs, int alsoFd) {
  Display* ours = AsDisplay(m_display);
  Display* sdl = AsDisplay(m_sdlDisplay);
  // What either connection has read already would not wake the poll.
  XFlush(sdl);
  if (XEventsQueued(ours, QueuedAfterFlush) > 0 || XEventsQueued(sdl, QueuedAlready) > 0) return;
  pollfd fds[3] = {
      {ConnectionNumber(sdl), POLLIN, 0}, {ConnectionNumber(ours), POLLIN, 0}, {alsoFd, POLLIN, 0}};
  poll(fds, alsoFd >= 0 ? 3 : 2,
       timeoutMs < 0 ? -1 : timeoutMs);  // EINTR (a signal) just ends the wait
}

bool X11Pointer::UsesSdlEvent(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return false;
    case SDL_MOUSEMOTION: return m_buttonsHeld == 0;
    default: return true;
  }
}

}  // namespace mp
