#include "platform/ui/scroll_bar_mouse.h"

#include <utility>

namespace mp {

namespace {

// A held arrow or track: the press acts, then these.
constexpr int kFirstRepeatMs = 250;
constexpr int kRepeatMs = 50;

}  // namespace

ScrollBarMouse::ScrollBarMouse(const TControl& control, Owner owner)
    : m_owner(std::move(owner)), m_press(control, [this] { m_owner.repaint(); }) {
  m_press.SetRepeat(kFirstRepeatMs, kRepeatMs, [this] { StepHeld(); });
}

void ScrollBarMouse::Press(TPoint p) {
  if (Held()) return;
  m_pointer = p;
  const ScrollGeometry geometry = m_owner.geometry();
  const ScrollPart part = geometry.PartAt(p);
  if (part == ScrollPart::None) return;
  if (part == ScrollPart::Thumb) {
    m_drag = geometry.StartDrag(p);
    m_owner.repaint();
    return;
  }
  m_pressedPart = part;
  m_press.Press(true);
  StepHeld();
}

void ScrollBarMouse::Move(TPoint p) {
  const TPoint old = m_pointer;
  m_pointer = p;
  const ScrollGeometry geometry = m_owner.geometry();
  if (m_drag) {
    m_owner.moveTo(geometry.DragPosition(*m_drag, p));
  } else if (m_press.Held()) {
    m_press.Move(geometry.PartAt(p) == m_pressedPart);
  } else if (geometry.PartAt(old) != geometry.PartAt(p)) {
    m_owner.repaint();  // another part is hot
  }
}

void ScrollBarMouse::Release(TPoint p) {
  // A drag keeps the position its last move reached: the release's own
  // pixel may stand for a neighbouring position, and a thumb pressed and
  // released where it stands has not moved.
  m_pointer = p;
  EndPress();
  m_owner.repaint();
}

void ScrollBarMouse::Cancel() {
  EndPress();
}

// The press on an arrow or the track, and each repeat. Once the thumb has
// paged up to the pointer the part under it is no longer the pressed one, so
// the repeat pauses (until the pointer moves past the thumb again).
void ScrollBarMouse::StepHeld() {
  m_owner.step(m_pressedPart);
  m_press.Move(m_owner.geometry().PartAt(m_pointer) == m_pressedPart);
}

void ScrollBarMouse::EndPress() {
  m_press.Cancel();
  m_pressedPart = ScrollPart::None;
  if (m_drag) {
    m_drag.reset();
    m_owner.repaint();
  }
}

theme::PartState ScrollBarMouse::StateOf(ScrollPart part, const ScrollGeometry& geometry,
                                         bool enabled, bool hovering) const {
  using theme::PartState;
  // A thumb drag is no press of the tracker's: the thumb looks pressed all
  // through it, and nothing looks hot.
  if (m_drag && enabled) return part == ScrollPart::Thumb ? PartState::Pressed : PartState::Normal;
  return PartStateOf(m_press, enabled, part == m_pressedPart,
                     hovering && geometry.PartAt(m_pointer) == part);
}

theme::ScrollBarLook ScrollBarMouse::Look(const ScrollGeometry& geometry, bool enabled,
                                          bool hovering) const {
  theme::ScrollBarLook look;
  look.horizontal = geometry.Horizontal();
  look.bounds = geometry.Bar();
  look.lineBack = geometry.LineBackRect();
  look.lineForward = geometry.LineForwardRect();
  look.thumb = geometry.ThumbRect();
  look.lineBackState = StateOf(ScrollPart::LineBack, geometry, enabled, hovering);
  look.lineForwardState = StateOf(ScrollPart::LineForward, geometry, enabled, hovering);
  look.thumbState = StateOf(ScrollPart::Thumb, geometry, enabled, hovering);
  if (m_press.Down() &&
      (m_pressedPart == ScrollPart::PageBack || m_pressedPart == ScrollPart::PageForward)) {
    look.pressedPage = geometry.PartRect(m_pressedPart);
  }
  look.enabled = enabled;
  return look;
}

}  // namespace mp
