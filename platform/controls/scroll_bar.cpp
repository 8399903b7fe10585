#include "platform/controls/scroll_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/theme/scroll_bar_theme.h"

namespace mp {

// The callbacks ask for the geometry when they run, so m_mouse sees the current size, kind and
// range.
TScrollBar::TScrollBar(TComponent* owner)
    : TWinControl(owner),
      m_mouse(*this, {.geometry = [this] { return Geometry(); },
                      .step = [this](ScrollPart part) { Step(part); },
                      .moveTo = [this](int position) { MoveTo(position); },
                      .repaint = [this] { Invalidate(); }}) {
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
  // Requests the same position again so that the new range can correct it; OnChange follows just
  // if it moves. The repaint above is still needed, as the thumb may change while the position
  // stays.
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
  return {ClientRect(), m_kind == sbHorizontal, Range(), ScrollMetrics::For(*this)};
}

// --- scroll requests --------------------------------------------------------------

void TScrollBar::MoveTo(long long position) {
  // The request is 64 bits wide, so a step past the int limits can arrive here unharmed and be
  // held. One that ends on the current position raises nothing.
  const int held = Range().Held(position);
  if (held == m_position) return;
  m_position = held;
  Invalidate();  // the thumb moves with the position
  Announce(AccessibleEvent::Type::ValueChanged);
  if (OnChange) OnChange(this);
}

void TScrollBar::Step(ScrollPart part) {
  MoveTo(Range().Stepped(part, m_smallChange, m_largeChange));
}

// --- input ------------------------------------------------------------------------

void TScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseDown(button, shift, x, y);
  if (button == mbLeft) m_mouse.Press({x, y});
}

void TScrollBar::MouseMove(TShiftState shift, int x, int y) {
  TWinControl::MouseMove(shift, x, y);
  m_mouse.Move({x, y});
}

void TScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseUp(button, shift, x, y);
  if (button == mbLeft) m_mouse.Release({x, y});
}

// Each notch is one arrow click's step, with its own OnChange; the turn ends
// where the bar does.
bool TScrollBar::MouseWheel(TShiftState /*shift*/, int dx, int dy) {
  if (dx != 0 && m_kind != sbHorizontal) return false;
  // Moving forward is a positive dx or a negative dy: dy = -3 makes three LineForward steps. A
  // sideways turn takes precedence, and a vertical one also moves a horizontal bar.
  const int forward = dx != 0 ? dx : -dy;
  const ScrollPart part = forward > 0 ? ScrollPart::LineForward : ScrollPart::LineBack;
  // Widened before abs because the smallest int has no positive counterpart.
  for (long long n = std::abs(static_cast<long long>(forward)); n > 0; --n) {
    const int before = m_position;
    Step(part);
    // No movement means the end is reached, or an OnChange handler put the position back; further
    // notches would be wasted.
    if (m_position == before) break;
  }
  return true;
}

void TScrollBar::MouseLeave() {
  Invalidate();
}

void TScrollBar::CaptureLost() {
  m_mouse.Cancel();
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
    // The last position comes from the range, which also knows the page size, rather than straight
    // from m_max.
    case Key::End: MoveTo(Range().Last()); break;
    default: return;
  }
  // Handled keys are consumed even when the bar is already at its end.
  key = Key::None;
}

// --- look -------------------------------------------------------------------------

void TScrollBar::Paint(Painter& painter) {
  theme::ScrollBarLook look = m_mouse.Look(Geometry(), Enabled(), MouseInControl());
  // Added here because Look is not told about focus.
  look.focused = Focused();
  theme::DrawScrollBar(painter, look);
}

std::unique_ptr<TControlAccessible> TScrollBar::CreateAccessible() {
  return std::make_unique<TScrollBarAccessible>(*this);
}

TScrollBarAccessible::TScrollBarAccessible(TScrollBar& bar) : TControlAccessible(bar), m_bar(bar) {}

unsigned TScrollBarAccessible::States() const {
  const unsigned states = TControlAccessible::States();
  return m_bar.Kind() == sbHorizontal ? states | kStateHorizontal : states;
}

std::optional<AccessibleValue> TScrollBarAccessible::Value() const {
  return AccessibleValue{.current = static_cast<double>(m_bar.Position()),
                         .minimum = static_cast<double>(m_bar.Min()),
                         .maximum = static_cast<double>(m_bar.Max()),
                         .step = static_cast<double>(m_bar.SmallChange())};
}

bool TScrollBarAccessible::SetValue(double value) {
  if (std::isnan(value) || !m_bar.Enabled()) return false;
  // Held within the bar's range before it becomes a whole number.
  const double held = std::clamp(value, static_cast<double>(m_bar.Min()),
                                 static_cast<double>(std::max(m_bar.Min(), m_bar.Max())));
  const auto position = static_cast<int>(std::lround(held));
  Act([this, position] { m_bar.SetPosition(position); });
  return true;
}

}  // namespace mp
