#include "platform/host/sdl/x11_pointer.h"

#include <SDL_events.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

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
  return button >= Button1 && button <= Button5 ? Button1Mask << (button - Button1) : 0U;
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

bool X11Pointer::Attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  m_display = info.info.x11.display;
  m_window = info.info.x11.window;
  // A press of any button grabs the pointer for the window until the last
  // release, taken by the server at the press itself, so that no move of
  // the drag goes elsewhere.
  XGrabButton(AsDisplay(m_display), AnyButton, AnyModifier, m_window, False, kGrabEvents,
              GrabModeAsync, GrabModeAsync, None, None);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
}

std::optional<HostEvent> X11Pointer::Translate(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (m_window == 0 || x.xany.window != m_window) return std::nullopt;
  switch (x.type) {
    case MotionNotify:
      m_buttonsHeld = x.xmotion.state & kButtonMasks;
      return Mouse(HostEvent::Type::MouseMove, x.xmotion.x, x.xmotion.y, x.xmotion.state);
    case EnterNotify:
    case LeaveNotify:
      m_buttonsHeld = x.xcrossing.state & kButtonMasks;
      return Mouse(HostEvent::Type::MouseMove, x.xcrossing.x, x.xcrossing.y, x.xcrossing.state);
    case ButtonPress:
    case ButtonRelease: {
      // X's state is that before the event.
      const unsigned changed = MaskOfButton(x.xbutton.button);
      m_buttonsHeld = x.type == ButtonPress ? (x.xbutton.state & kButtonMasks) | changed
                                            : (x.xbutton.state & kButtonMasks) & ~changed;
      if (m_buttonsHeld == 0 && m_activeGrab) {
        XUngrabPointer(AsDisplay(m_display), CurrentTime);
        m_activeGrab = false;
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

bool X11Pointer::UsesSdlEvent(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return false;
    // During a drag X's core moves tell the place; SDL would hold it
    // inside the window.
    case SDL_MOUSEMOTION: return m_buttonsHeld == 0;
    default: return true;
  }
}

void X11Pointer::FocusChanged() {
  if (m_window == 0 || m_buttonsHeld == 0) return;
  if (XGrabPointer(AsDisplay(m_display), m_window, False, kGrabEvents, GrabModeAsync, GrabModeAsync,
                   None, None, CurrentTime) == GrabSuccess) {
    m_activeGrab = true;
  }
}

}  // namespace mp
