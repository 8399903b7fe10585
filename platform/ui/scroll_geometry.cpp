/*
 * Lays out one scroll bar along a single axis and converts between scroll positions and pixels.
 * The constructor fixes the arrow, track and thumb lengths once; the thumb's offset is worked out
 * from the position on each call, and the rectangles, the hit test and the drag all build on it. A
 * drag runs the other way, from pointer to offset to position, clamped to the range. Nothing here
 * changes after construction, so a new position or size needs a new geometry.
 */
#include "platform/ui/scroll_geometry.h"

#include <algorithm>

#include "platform/ui/control.h"
#include "platform/ui/metrics.h"

namespace mp {

namespace {

// Sizes at 96 pixels per inch; they scale with the screen.
constexpr int kArrowMaxLength = 17;
constexpr int kThumbLength = 17;
constexpr int kMinThumbLength = 8;
constexpr int kSnapBackDistance = 40;

}  // namespace

ScrollMetrics ScrollMetrics::For(const TControl& on) {
  // The values fill ScrollMetrics by position; all four are ints, so a changed field order would
  // still compile and mix up the sizes.
  return {on.ScreenPixels(kArrowMaxLength), on.ScreenPixels(kThumbLength),
          on.ScreenPixels(kMinThumbLength), on.ScreenPixels(kSnapBackDistance)};
}

// --- the range ----------------------------------------------------------------

long long ScrollRange::Last() const {
  // With max 100 and a page of 10 the last position is 91, where the page shows 91 to 100.
  // Widening before the subtraction keeps a very low max with a large page from overflowing.
  const long long last = pageSize > 0 ? static_cast<long long>(max) - pageSize + 1 : max;
  // A page larger than the range would end below min: 0 to 100 with a page of 200 gives -99,
  // raised to 0. Held() needs this, as std::clamp requires ordered bounds.
  return std::max<long long>(last, min);
}

int ScrollRange::Held(long long to) const {
  return static_cast<int>(std::clamp<long long>(to, min, Last()));
}

int ScrollRange::Stepped(ScrollPart part, int line, int page) const {
  // The sums below are made in 64 bits, so a large step near the ends of int is clamped instead of
  // wrapping round.
  const long long from = position;
  switch (part) {
    case ScrollPart::LineBack: return Held(from - line);
    case ScrollPart::LineForward: return Held(from + line);
    case ScrollPart::PageBack: return Held(from - page);
    case ScrollPart::PageForward: return Held(from + page);
    case ScrollPart::Thumb:
    case ScrollPart::None: break;
  }
  return position;
}

// --- the parts ------------------------------------------------------------------

ScrollGeometry::ScrollGeometry(const TRect& bar, bool horizontal, const ScrollRange& range,
                               const ScrollMetrics& metrics)
    : m_bar(bar), m_horizontal(horizontal), m_range(range), m_metrics(metrics) {
  // An inverted rectangle counts as empty, so no length below starts out negative.
  m_length = std::max(0, horizontal ? bar.Width() : bar.Height());
  m_thickness = std::max(0, horizontal ? bar.Height() : bar.Width());
  // Two arrows share a bar too short for both.
  m_arrow = std::max(0, std::min({m_thickness, metrics.arrowMaxLength, m_length / 2}));
  // Never negative, since an arrow takes at most half the length: a bar 21 long and 17 thick gets
  // two arrows of 10 and a track of 1.
  m_track = m_length - 2 * m_arrow;
  if (range.pageSize <= 0) {
    m_thumb = metrics.thumbLength;
  } else {
    // Counts positions with both ends included; at least 1, so a max below min cannot cause a
    // division by zero.
    const long long span =
        std::max<long long>(1, static_cast<long long>(range.max) - range.min + 1);
    const long long page = std::min<long long>(range.pageSize, span);
    // The thumb takes the page's share of the track: a track of 166, range 0 to 99 and page 10
    // give 16. The minimum may exceed a short track; ThumbRect() then drops the thumb.
    m_thumb = static_cast<int>(std::max<long long>(m_track * page / span, metrics.minThumbLength));
  }
}

long long ScrollGeometry::Along(TPoint p) const {
  return m_horizontal ? static_cast<long long>(p.X) - m_bar.Left
                      : static_cast<long long>(p.Y) - m_bar.Top;
}

long long ScrollGeometry::Across(TPoint p) const {
  return m_horizontal ? static_cast<long long>(p.Y) - m_bar.Top
                      : static_cast<long long>(p.X) - m_bar.Left;
}

TRect ScrollGeometry::Span(int from, int to) const {
  if (m_horizontal) return {m_bar.Left + from, m_bar.Top, m_bar.Left + to, m_bar.Bottom};
  return {m_bar.Left, m_bar.Top + from, m_bar.Right, m_bar.Top + to};
}

// Negative when the thumb is longer than the track; both conversions below test for that before
// dividing.
long long ScrollGeometry::FreeLength() const {
  return static_cast<long long>(m_track) - m_thumb;
}

TRect ScrollGeometry::LineBackRect() const {
  return Span(0, m_arrow);
}
TRect ScrollGeometry::LineForwardRect() const {
  return Span(m_length - m_arrow, m_length);
}
TRect ScrollGeometry::TrackRect() const {
  return Span(m_arrow, m_length - m_arrow);
}

TRect ScrollGeometry::ThumbRect() const {
  // Without a thumb both page rectangles are empty too, so PartAt() finds None on the track. A
  // thumb exactly as long as the track still shows.
  if (m_thumb <= 0 || m_thumb > m_track) return {};
  const int start = m_arrow + ThumbOffset();
  return Span(start, start + m_thumb);
}

TRect ScrollGeometry::PageBackRect() const {
  if (ThumbRect().IsEmpty()) return {};
  return Span(m_arrow, m_arrow + ThumbOffset());
}

TRect ScrollGeometry::PageForwardRect() const {
  if (ThumbRect().IsEmpty()) return {};
  return Span(m_arrow + ThumbOffset() + m_thumb, m_length - m_arrow);
}

TRect ScrollGeometry::PartRect(ScrollPart part) const {
  switch (part) {
    case ScrollPart::LineBack: return LineBackRect();
    case ScrollPart::LineForward: return LineForwardRect();
    case ScrollPart::PageBack: return PageBackRect();
    case ScrollPart::PageForward: return PageForwardRect();
    case ScrollPart::Thumb: return ThumbRect();
    case ScrollPart::None: break;
  }
  return {};
}

ScrollPart ScrollGeometry::PartAt(TPoint p) const {
  for (ScrollPart part : {ScrollPart::LineBack, ScrollPart::LineForward, ScrollPart::Thumb,
                          ScrollPart::PageBack, ScrollPart::PageForward}) {
    if (PartRect(part).Contains(p)) return part;
  }
  return ScrollPart::None;
}

// --- offsets and positions ----------------------------------------------------------

int ScrollGeometry::ThumbOffset() const {
  const long long free = FreeLength();
  const long long span = m_range.Last() - m_range.min;
  // Nothing to scroll or no room to move: the thumb rests at the track's start, and the division
  // by span is avoided.
  if (free <= 0 || span <= 0) return 0;
  // With a free length of 150 and positions 0 to 100, position 30 lies at offset 45. The position
  // is not clamped here, so it has to be within the range already.
  return static_cast<int>(
      MulDivRound(static_cast<long long>(m_range.position) - m_range.min, free, span));
}

int ScrollGeometry::PositionForOffset(long long offset) const {
  const long long free = FreeLength();
  const long long span = m_range.Last() - m_range.min;
  if (free <= 0 || span <= 0) return m_range.min;
  // Clamping first makes a pointer dragged past either end give min or Last(): with 150 free
  // pixels and positions 0 to 100, offset 55 gives 37 and offset 400 gives 100.
  return static_cast<int>(m_range.min +
                          MulDivRound(std::clamp<long long>(offset, 0, free), span, free));
}

ScrollGeometry::ThumbDrag ScrollGeometry::StartDrag(TPoint p) const {
  const int offset = ThumbOffset();
  // Keeping the grab point stops the thumb from jumping to the pointer: arrow 17, offset 45 and a
  // press at 70 store 8, so a move to 80 asks for offset 55.
  return {Along(p) - m_arrow - offset, offset, m_range.position};
}

int ScrollGeometry::DragPosition(const ThumbDrag& drag, TPoint p) const {
  const long long across = Across(p);
  const long long snap = m_metrics.snapBackDistance;
  // On the bar, across runs from 0 to thickness - 1, so both sides get the same margin: thickness
  // 17 and distance 40 track from -40 to 56. No state is kept, so tracking resumes once the
  // pointer returns.
  if (across < -snap || across > m_thickness - 1 + snap) return drag.startPosition;
  const long long offset = Along(p) - drag.grabOffset - m_arrow;
  // With positions 0 to 1000 on 100 free pixels, 333 is drawn at offset 33, which converts back to
  // 330; a press without movement would otherwise scroll.
  if (offset == drag.startOffset) return drag.startPosition;
  return PositionForOffset(offset);
}

}  // namespace mp
