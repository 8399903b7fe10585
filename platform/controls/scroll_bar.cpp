#include "platform/controls/scroll_bar.h"

#include <algorithm>

#include "platform/host/host.h"
#include "platform/theme/scroll_bar_theme.h"
#include "platform/ui/metrics.h"

namespace mp {

namespace {

// Sizes at 96 pixels per inch; they scale with the screen.
constexpr int kArrowMaxLength = 17;
constexpr int kThumbLength = 17;    // with PageSize 0
constexpr int kMinThumbLength = 8;  // with a page
constexpr int kSnapBackDistance = 40;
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

int TScrollBar::Length() const {
  return Horizontal() ? Width() : Height();
}
int TScrollBar::Thickness() const {
  return Horizontal() ? Height() : Width();
}

TRect TScrollBar::Span(int from, int to) const {
  return Horizontal() ? TRect{from, 0, to, Height()} : TRect{0, from, Width(), to};
}

// As long as the bar is thick, at most 17 px; two share a bar too short for both.
int TScrollBar::ArrowLength() const {
  return std::max(0, std::min({Thickness(), ScreenPixels(kArrowMaxLength), Length() / 2}));
}

int TScrollBar::TrackLength() const {
  return Length() - 2 * ArrowLength();
}

int TScrollBar::ThumbLength() const {
  if (m_pageSize <= 0) return ScreenPixels(kThumbLength);
  const long long track = TrackLength();
  const long long range = std::max<long long>(1, static_cast<long long>(m_max) - m_min + 1);
  const long long page = std::min<long long>(m_pageSize, range);
  return static_cast<int>(std::max<long long>(track * page / range, ScreenPixels(kMinThumbLength)));
}

long long TScrollBar::LastPosition() const {
  const long long last = m_pageSize > 0 ? static_cast<long long>(m_max) - m_pageSize + 1 : m_max;
  return std::max<long long>(last, m_min);
}

long long TScrollBar::FreeLength() const {
  return static_cast<long long>(TrackLength()) - ThumbLength();
}

// (Position - Min) x (track - thumb) / (last - Min), rounded.
int TScrollBar::ThumbOffset() const {
  const long long free = FreeLength();
  const long long span = LastPosition() - m_min;
  if (free <= 0 || span <= 0) return 0;
  return static_cast<int>(MulDivRound(static_cast<long long>(m_position) - m_min, free, span));
}

long long TScrollBar::PositionForOffset(long long offset) const {
  const long long free = FreeLength();
  const long long span = LastPosition() - m_min;
  if (free <= 0 || span <= 0) return m_min;
  return m_min + MulDivRound(std::clamp<long long>(offset, 0, free), span, free);
}

TRect TScrollBar::LineLeftRect() const {
  return Span(0, ArrowLength());
}
TRect TScrollBar::LineRightRect() const {
  return Span(Length() - ArrowLength(), Length());
}
TRect TScrollBar::TrackRect() const {
  return Span(ArrowLength(), Length() - ArrowLength());
}

TRect TScrollBar::ThumbRect() const {
  const int thumb = ThumbLength();
  if (thumb <= 0 || thumb > TrackLength()) return {};
  const int start = ArrowLength() + ThumbOffset();
  return Span(start, start + thumb);
}

TRect TScrollBar::PageLeftRect() const {
  const TRect thumb = ThumbRect();
  if (thumb.IsEmpty()) return {};
  return Span(ArrowLength(), StartOf(thumb));
}

TRect TScrollBar::PageRightRect() const {
  const TRect thumb = ThumbRect();
  if (thumb.IsEmpty()) return {};
  return Span(EndOf(thumb), Length() - ArrowLength());
}

TRect TScrollBar::PartRect(Part part) const {
  switch (part) {
    case Part::LineLeft: return LineLeftRect();
    case Part::LineRight: return LineRightRect();
    case Part::PageLeft: return PageLeftRect();
    case Part::PageRight: return PageRightRect();
    case Part::Thumb: return ThumbRect();
    case Part::None: break;
  }
  return {};
}

TScrollBar::Part TScrollBar::PartAt(TPoint p) const {
  for (Part part :
       {Part::LineLeft, Part::LineRight, Part::Thumb, Part::PageLeft, Part::PageRight}) {
    if (PartRect(part).Contains(p)) return part;
  }
  return Part::None;
}

// --- scroll requests --------------------------------------------------------------

void TScrollBar::MoveTo(long long position) {
  const auto held = static_cast<int>(std::clamp<long long>(position, m_min, LastPosition()));
  if (held == m_position) return;
  m_position = held;
  Invalidate();  // the thumb moves with the position
  if (OnChange) OnChange(this);
}

void TScrollBar::Step(Part part) {
  const long long pos = m_position;
  switch (part) {
    case Part::LineLeft: MoveTo(pos - m_smallChange); break;
    case Part::LineRight: MoveTo(pos + m_smallChange); break;
    case Part::PageLeft: MoveTo(pos - m_largeChange); break;
    case Part::PageRight: MoveTo(pos + m_largeChange); break;
    case Part::Thumb:
    case Part::None: break;
  }
}

// The press on an arrow or the trough, and each repeat. Once the thumb has
// paged up to the pointer the part under it is no longer the pressed one, so
// the repeat pauses (until the pointer moves past the thumb again).
void TScrollBar::StepHeld() {
  Step(m_pressedPart);
  m_press.Move(PartAt(m_pointer) == m_pressedPart);
}

// Thumb track: the position under the dragged thumb, or the drag's start
// while the pointer is too far across from the bar.
void TScrollBar::DragTo(TPoint p) {
  const int across = Horizontal() ? p.Y : p.X;
  const int snap = ScreenPixels(kSnapBackDistance);
  if (across < -snap || across > Thickness() - 1 + snap) {
    MoveTo(m_drag->startPosition);
    return;
  }
  MoveTo(PositionForOffset(static_cast<long long>(Along(p)) - m_drag->grabOffset - ArrowLength()));
}

void TScrollBar::EndPress() {
  m_press.Cancel();
  m_pressedPart = Part::None;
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
  const Part part = PartAt(m_pointer);
  if (part == Part::None) return;
  if (part == Part::Thumb) {
    m_drag = ThumbDrag{Along(m_pointer) - StartOf(ThumbRect()), m_position};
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
    m_press.Move(PartAt(m_pointer) == m_pressedPart);
  } else if (PartAt(old) != PartAt(m_pointer)) {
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
    case Key::Up: Step(Part::LineLeft); break;
    case Key::Right:
    case Key::Down: Step(Part::LineRight); break;
    case Key::PageUp: Step(Part::PageLeft); break;
    case Key::PageDown: Step(Part::PageRight); break;
    case Key::Home: MoveTo(m_min); break;
    case Key::End: MoveTo(LastPosition()); break;
    default: return;
  }
  key = Key::None;
}

// --- look -------------------------------------------------------------------------

void TScrollBar::Paint(Painter& painter) {
  using theme::PartState;
  auto state = [this](Part part) {
    // A thumb drag is no press of the tracker's: the thumb looks pressed all
    // through it, and nothing looks hot.
    if (m_drag && Enabled()) return part == Part::Thumb ? PartState::Pressed : PartState::Normal;
    return PartStateOf(m_press, Enabled(), part == m_pressedPart,
                       MouseInControl() && PartAt(m_pointer) == part);
  };
  theme::ScrollBarLook look;
  look.horizontal = Horizontal();
  look.bounds = ClientRect();
  look.lineBack = LineLeftRect();
  look.lineForward = LineRightRect();
  look.thumb = ThumbRect();
  look.lineBackState = state(Part::LineLeft);
  look.lineForwardState = state(Part::LineRight);
  look.thumbState = state(Part::Thumb);
  if (m_press.Down() && (m_pressedPart == Part::PageLeft || m_pressedPart == Part::PageRight)) {
    look.pressedTrough = PartRect(m_pressedPart);
  }
  look.focused = Focused();
  look.enabled = Enabled();
  theme::DrawScrollBar(painter, look);
}

}  // namespace mp
