// How a scroll bar looks: the track, two arrow buttons and the thumb.
#pragma once

#include "platform/graphics/geometry.h"

namespace mp {
class Painter;
}

namespace mp::theme {

enum class PartState { Normal, Hot, Pressed, Disabled };

struct ScrollBarLook {
  bool horizontal = true;
  TRect bounds;
  TRect lineBack;     // left (or top) arrow button
  TRect lineForward;  // right (or bottom) arrow button
  TRect thumb;        // empty: no thumb
  PartState lineBackState = PartState::Normal;
  PartState lineForwardState = PartState::Normal;
  PartState thumbState = PartState::Normal;
  // A trough part held down (darker) between the thumb and this rectangle.
  TRect pressedTrough;
  bool focused = false;
  bool enabled = true;
};

void DrawScrollBar(Painter& painter, const ScrollBarLook& look);
void DrawScrollCorner(Painter& painter, const TRect& rect);

}  // namespace mp::theme
