#include "platform/host/x11/x11_pointer.h"

#include "platform/host/x11/x11_events.h"

namespace mp {

namespace {

constexpr unsigned kButtonMasks = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                  XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;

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
TPoint NotchOfWheelButton(unsigned button) {
  constexpr unsigned kWheelUp = 4;
  switch (button) {
    case kWheelUp: return {0, 1};
    case kWheelUp + 1: return {0, -1};
    case kWheelUp + 2: return {-1, 0};
    case kWheelUp + 3: return {1, 0};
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

template <class PointerEvent>
std::optional<HostEvent> MoveOf(const PointerEvent& x, xcb_window_t window) {
  if (x.event != window) return std::nullopt;
  return Mouse(HostEvent::Type::MouseMove, x.event_x, x.event_y, x.state);
}

}  // namespace

unsigned ModsFromX(unsigned state) {
  return ((state & XCB_MOD_MASK_SHIFT) != 0 ? unsigned{kModShift} : 0U) |
         ((state & XCB_MOD_MASK_CONTROL) != 0 ? unsigned{kModCtrl} : 0U) |
         ((state & XCB_MOD_MASK_1) != 0 ? unsigned{kModAlt} : 0U);
}

std::optional<HostEvent> X11Pointer::TakeLeave() {
  if (!m_leavePending) return std::nullopt;
  m_leavePending = false;
  m_lastMove.reset();
  HostEvent leave;
  leave.type = HostEvent::Type::MouseLeave;
  return leave;
}

std::optional<HostEvent> X11Pointer::Translate(const xcb_generic_event_t* event) {
  std::optional<HostEvent> e;
  const unsigned type = X11EventType(event);
  switch (type) {
    case XCB_MOTION_NOTIFY:
      e = MoveOf(*reinterpret_cast<const xcb_motion_notify_event_t*>(event), m_window);
      break;
    case XCB_ENTER_NOTIFY:
      // A crossing carries the pointer's place too.
      e = MoveOf(*reinterpret_cast<const xcb_enter_notify_event_t*>(event), m_window);
      break;
    case XCB_LEAVE_NOTIFY:
      e = TranslateLeave(*reinterpret_cast<const xcb_leave_notify_event_t*>(event));
      break;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto& x = *reinterpret_cast<const xcb_button_press_event_t*>(event);
      if (x.event != m_window) return std::nullopt;
      const bool press = type == XCB_BUTTON_PRESS;
      if (const TPoint notch = NotchOfWheelButton(x.detail); notch.X != 0 || notch.Y != 0) {
        if (!press) return std::nullopt;
        e = Mouse(HostEvent::Type::Wheel, x.event_x, x.event_y, x.state);
        e->wheelX = notch.X;
        e->wheelY = notch.Y;
        break;
      }
      const std::optional<TMouseButton> button = ButtonFromX(x.detail);
      if (!button) return std::nullopt;
      e = Mouse(press ? HostEvent::Type::MouseDown : HostEvent::Type::MouseUp, x.event_x, x.event_y,
                x.state);
      e->button = *button;
      break;
    }
    default: return std::nullopt;
  }
  if (!e || MovesNowhere(*e)) return std::nullopt;
  return e;
}

std::optional<HostEvent> X11Pointer::TranslateLeave(const xcb_leave_notify_event_t& x) {
  std::optional<HostEvent> move = MoveOf(x, m_window);
  // Leaving during a drag is a move outside; the release that ends the drag
  // there ends the grab too, and with it comes the leave proper.
  const bool dragging = (x.state & kButtonMasks) != 0 && x.mode != XCB_NOTIFY_MODE_UNGRAB;
  // A crossing into a window of our own inside (none here) is no leave.
  m_leavePending = move.has_value() && !dragging && x.detail != XCB_NOTIFY_DETAIL_INFERIOR;
  return move;
}

bool X11Pointer::MovesNowhere(const HostEvent& e) {
  if (e.type != HostEvent::Type::MouseMove) {
    m_lastMove.reset();
    return false;
  }
  const TPoint place{e.x, e.y};
  const bool nowhere = m_lastMove == place;
  m_lastMove = place;
  // The leave given after it would be lost with the move.
  return nowhere && !m_leavePending;
}

}  // namespace mp
