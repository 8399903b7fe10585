// How a push button looks: a flat face with a 1 px border and its caption
// centred; hot and pressed faces in the accent's tints; a focused button gets
// an accent border and a dotted focus rectangle inside.
#pragma once

#include <string_view>

#include "platform/graphics/geometry.h"
#include "platform/theme/part_state.h"

namespace mp {
class FontFace;
class Painter;
}  // namespace mp

namespace mp::theme {

struct ButtonLook {
  TRect bounds;
  PartState state = PartState::Normal;
  bool focused = false;
  std::string_view caption;        // UTF-8, one line
  const FontFace* face = nullptr;  // nullptr: no caption drawn
};

void DrawButton(Painter& painter, const ButtonLook& look);

}  // namespace mp::theme
