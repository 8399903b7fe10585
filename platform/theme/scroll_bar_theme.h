// How a scroll bar looks: the track, two arrow buttons and the thumb. The
// control (or the window, for its own bars) decides the rectangles and the
// state of each part; this only draws them.
#pragma once

#include "platform/graphics/geometry.h"
#include "platform/theme/part_state.h"

namespace mp {
class Painter;
}

namespace mp::theme {

struct ScrollBarLook {
  bool horizontal = true;
  TRect bounds;
  TRect lineBack;     // left (or top) arrow button
  TRect lineForward;  // right (or bottom) arrow button
  TRect thumb;        // empty: no thumb
  PartState lineBackState = PartState::Normal;
  PartState lineForwardState = PartState::Normal;
  PartState thumbState = PartState::Normal;
  // The page part of the track held down (drawn darker), empty when none.
  TRect pressedPage;
  bool focused = false;
  bool enabled = true;
};

void DrawScrollBar(Painter& painter, const ScrollBarLook& look);
void DrawScrollCorner(Painter& painter, const TRect& rect);

}  // namespace mp::theme
