#include "platform/controls/scroll_bar.h"

#include "platform/theme/scroll_bar_theme.h"

namespace mp {

namespace {

// A held arrow or trough: the press acts, then these.
constexpr int kFirstRepeatMs = 250;
constexpr int kRepeatMs = 50;

}  // namespace

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner), m_press([this] { Invalidate(); }) {
  m_press.SetRepeat(kFirstRepeatMs, kRepeatMs, [this] { StepHeld(); });
  SetBounds(0, 0, 121, 17);
}

TScrollBar::~TScrollBar() = default;

// --- properties ---------------------------------------------------------------

void TScrollBar::SetPosition(int position) {
  MoveTo(position);
}

void TScrollBar::SetMin(int v) {
  if (v == m_min) return;
  m_min = v;
  Invalidate();
  MoveTo(m_position);
}

void TScrollBar::SetMax(int v) {
  if (v == m_max) return;
  m_max = v;
  Invalidate();
  MoveTo(m_position);
}

void TScrollBar::SetPageSize(int v) {
  if (v == m_pageSize) return;
  m_pageSize = v;
  Invalidate();
  MoveTo(m_position);
}

void TScrollBar::SetKind(TScrollBarKind kind) {
  if (kind == m_kind) return;
  m_kind = kind;
  Invalidate();
}

// --- geometry -----------------------------------------------------------------

ScrollGeometry TScrollBar::Geometry() const {
  return {ClientRect(), m_kind == sbHorizontal, Range(), ScrollMetrics::OnScreen()};
}

// --- scroll requests --------------------------------------------------------------

void TScrollBar::MoveTo(long long position) {
  const int held = Range().Held(position);
  if (held == m_position) return;
  m_position = held;
  Invalidate();  // the thumb moves with the position
  if (OnChange) OnChange(this);
}

void TScrollBar::Step(ScrollPart part) {
  MoveTo(Range().Stepped(part, m_smallChange, m_largeChange));
}

// The press on an arrow or the trough, and each repeat. Once the thumb has
// paged up to the pointer the part under it is no longer the pressed one, so
// the repeat pauses (until the pointer moves past the thumb again).
void TScrollBar::StepHeld() {
  Step(m_pressedPart);
  m_press.Move(Geometry().PartAt(m_pointer) == m_pressedPart);
}

// Thumb track: the position under the dragged thumb, or the drag's start
// while the pointer is too far across from the bar.
void TScrollBar::DragTo(TPoint p) {
  MoveTo(Geometry().DragPosition(*m_drag, p));
}

void TScrollBar::EndPress() {
  m_press.Cancel();
  m_pressedPart = ScrollPart::None;
  if (m_drag) {
    m_drag.reset();
    Invalidate();
  }
}

// --- input ------------------------------------------------------------------------

void TScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || m_press.Held() || m_drag) return;
  m_pointer = {x, y};
  const ScrollGeometry geometry = Geometry();
  const ScrollPart part = geometry.PartAt(m_pointer);
  if (part == ScrollPart::None) return;
  if (part == ScrollPart::Thumb) {
    m_drag = geometry.StartDrag(m_pointer);
    Invalidate();
    return;
  }
  m_pressedPart = part;
  m_press.Press(true);
  StepHeld();
}

void TScrollBar::MouseMove(TShiftState shift, int x, int y) {
  TWinControl::MouseMove(shift, x, y);
  const TPoint old = m_pointer;
  m_pointer = {x, y};
  if (m_drag) {
    DragTo(m_pointer);
  } else if (m_press.Held()) {
    m_press.Move(Geometry().PartAt(m_pointer) == m_pressedPart);
  } else if (const ScrollGeometry geometry = Geometry();
             geometry.PartAt(old) != geometry.PartAt(m_pointer)) {
    Invalidate();  // another part is hot
  }
}

void TScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  m_pointer = {x, y};
  // Thumb position: where the release leaves the thumb; then end of scroll,
  // which changes nothing.
  if (m_drag) DragTo(m_pointer);
  EndPress();
  Invalidate();
}

void TScrollBar::MouseLeave() {
  Invalidate();
}

void TScrollBar::CaptureLost() {
  EndPress();
}

void TScrollBar::KeyDown(Key& key, TShiftState /*shift*/) {
  switch (key) {
    case Key::Left:
    case Key::Up: Step(ScrollPart::LineBack); break;
    case Key::Right:
    case Key::Down: Step(ScrollPart::LineForward); break;
    case Key::PageUp: Step(ScrollPart::PageBack); break;
    case Key::PageDown: Step(ScrollPart::PageForward); break;
    case Key::Home: MoveTo(m_min); break;
    case Key::End: MoveTo(Range().Last()); break;
    default: return;
  }
  key = Key::None;
}

// --- look -------------------------------------------------------------------------

void TScrollBar::Paint(Painter& painter) {
  using theme::PartState;
  const ScrollGeometry geometry = Geometry();
  auto state = [&](ScrollPart part) {
    // A thumb drag is no press of the tracker's: the thumb looks pressed all
    // through it, and nothing looks hot.
    if (m_drag && Enabled())
      return part == ScrollPart::Thumb ? PartState::Pressed : PartState::Normal;
    return PartStateOf(m_press, Enabled(), part == m_pressedPart,
                       MouseInControl() && geometry.PartAt(m_pointer) == part);
  };
  theme::ScrollBarLook look;
  look.horizontal = geometry.Horizontal();
  look.bounds = geometry.Bar();
  look.lineBack = geometry.LineBackRect();
  look.lineForward = geometry.LineForwardRect();
  look.thumb = geometry.ThumbRect();
  look.lineBackState = state(ScrollPart::LineBack);
  look.lineForwardState = state(ScrollPart::LineForward);
  look.thumbState = state(ScrollPart::Thumb);
  if (m_press.Down() &&
      (m_pressedPart == ScrollPart::PageBack || m_pressedPart == ScrollPart::PageForward)) {
    look.pressedPage = geometry.PartRect(m_pressedPart);
  }
  look.focused = Focused();
  look.enabled = Enabled();
  theme::DrawScrollBar(painter, look);
}

}  // namespace mp
