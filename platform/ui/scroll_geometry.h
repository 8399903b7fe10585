// The geometry of one scroll bar, for the scroll bar control and the window's
// own bars alike: where each part lies, which part a point is on, and which
// position a thumb offset or a dragged pointer stands for. Painting and hit
// testing both ask it, so they cannot drift apart. Pointer coordinates are
// taken apart in 64 bits: a press that holds the capture may report the
// pointer anywhere in the 32-bit range.
#pragma once

#include "platform/graphics/geometry.h"

namespace mp {

// The parts of a scroll bar from its start (the left, or the top) to its end:
// an arrow, the track before the thumb, the thumb, the track after it, the
// other arrow.
enum class ScrollPart { None, LineBack, LineForward, PageBack, PageForward, Thumb };

// The sizes of a bar's parts in screen pixels.
class TControl;

struct ScrollMetrics {
  int arrowMaxLength = 0;    // an arrow is as long as the bar is thick, at most this
  int thumbLength = 0;       // the thumb with no page
  int minThumbLength = 0;    // the shortest thumb with a page
  int snapBackDistance = 0;  // how far across from the bar a thumb drag still tracks

  // The sizes the platform states at 96 pixels per inch, scaled to the screen.
  // The sizes on the screen of the application `on` belongs to.
  [[nodiscard]] static ScrollMetrics For(const TControl& on);
};

// What a bar scrolls through, and where it stands.
struct ScrollRange {
  int min = 0;
  int max = 100;
  int pageSize = 0;  // 0: no page, and a thumb of fixed length
  int position = 0;

  // The largest position: max, or max - pageSize + 1 with a page; never below min.
  [[nodiscard]] long long Last() const;
  // `to` held within min and Last().
  [[nodiscard]] int Held(long long to) const;
  // Where a press on `part` steps to: back or forward by `line` on an arrow,
  // by `page` on the track; held within. Other parts stay where they are.
  [[nodiscard]] int Stepped(ScrollPart part, int line, int page) const;
};

class ScrollGeometry {
 public:
  // Pressing the thumb at a point starts a drag.
  struct ThumbDrag {
    long long grabOffset = 0;  // the pointer less the thumb's start, along the bar
    int startOffset = 0;       // the thumb's offset when pressed
    int startPosition = 0;     // where the thumb snaps back to
  };

  // `bar` is in the owner's coordinates, and so is every rectangle and point below.
  ScrollGeometry(const TRect& bar, bool horizontal, const ScrollRange& range,
                 const ScrollMetrics& metrics);

  [[nodiscard]] const TRect& Bar() const { return m_bar; }
  [[nodiscard]] bool Horizontal() const { return m_horizontal; }
  [[nodiscard]] const ScrollRange& Range() const { return m_range; }

  [[nodiscard]] ScrollPart PartAt(TPoint p) const;
  [[nodiscard]] TRect PartRect(ScrollPart part) const;
  [[nodiscard]] TRect LineBackRect() const;
  [[nodiscard]] TRect LineForwardRect() const;
  [[nodiscard]] TRect TrackRect() const;        // between the arrows
  [[nodiscard]] TRect ThumbRect() const;        // empty: the track has no room for one
  [[nodiscard]] TRect PageBackRect() const;     // the track before the thumb
  [[nodiscard]] TRect PageForwardRect() const;  // the track after it

  // The thumb's start past the track's start, (position - min) x (track -
  // thumb) / (last - min), and the position an offset stands for; both rounded.
  [[nodiscard]] int ThumbOffset() const;
  [[nodiscard]] int PositionForOffset(long long offset) const;

  [[nodiscard]] ThumbDrag StartDrag(TPoint p) const;
  // The position under the dragged thumb, or the drag's start while the
  // pointer is too far across from the bar or back on the pixel it was
  // pressed at (more positions than pixels: the pixel alone may stand for
  // a neighbour of the position the thumb was drawn for).
  [[nodiscard]] int DragPosition(const ThumbDrag& drag, TPoint p) const;

 private:
  [[nodiscard]] long long Along(TPoint p) const;  // past the bar's start
  [[nodiscard]] long long Across(TPoint p) const;
  [[nodiscard]] TRect Span(int from, int to) const;  // [from, to) along, the full thickness
  [[nodiscard]] long long FreeLength() const;        // how far the thumb travels

  TRect m_bar;
  bool m_horizontal = true;
  ScrollRange m_range;
  ScrollMetrics m_metrics;
  int m_length = 0;     // along the bar
  int m_thickness = 0;  // across it
  int m_arrow = 0;
  int m_track = 0;
  int m_thumb = 0;
};

}  // namespace mp
