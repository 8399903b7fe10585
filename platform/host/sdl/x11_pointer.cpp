#include "platform/host/sdl/x11_pointer.h"

#include <SDL_events.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace mp {

namespace {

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

HostEvent Mouse(HostEvent::Type type, int x, int y, unsigned int state) {
  HostEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.mods = ModsFromX(state);
  return e;
}

}  // namespace

std::optional<HostEvent> X11PointerEvent(const SDL_Event& event, unsigned long window) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.xany.window != window) return std::nullopt;
  switch (x.type) {
    case MotionNotify:
      return Mouse(HostEvent::Type::MouseMove, x.xmotion.x, x.xmotion.y, x.xmotion.state);
    case EnterNotify:
    case LeaveNotify:
      return Mouse(HostEvent::Type::MouseMove, x.xcrossing.x, x.xcrossing.y, x.xcrossing.state);
    case ButtonPress:
    case ButtonRelease: {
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

}  // namespace mp
