// How an edit box and a spin field's arrow buttons look. The control decides
// every rectangle and position (they are what its hit-testing uses too) and
// the state of each part; this only picks colours and draws.
#pragma once

#include <string_view>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/theme/part_state.h"

namespace mp {
class FontFace;
class Painter;
}  // namespace mp

namespace mp::theme {

struct EditLook {
  TRect bounds;
  TColor color = clWindow;  // the background, behind the text too
  bool enabled = true;
  bool hot = false;      // the pointer is over the control
  bool focused = false;  // draws the accent border
  // The text shows inside this rectangle only.
  TRect textArea;
  const FontFace* face = nullptr;
  // The part of the text that can show, its first character's cell at
  // (textX, textTop); lineHeight is the height of the text line.
  std::string_view text;
  int textX = 0;
  int textTop = 0;
  int lineHeight = 0;
  // The highlighted selection in x, [selLeft, selRight); empty for none.
  int selLeft = 0;
  int selRight = 0;
  bool caretShown = false;
  int caretX = 0;
};

void DrawEdit(Painter& painter, const EditLook& look);
// The colour of an edit box's text and caret.
[[nodiscard]] TColor EditTextColor(bool enabled);

struct SpinButtonsLook {
  TRect up;
  TRect down;
  PartState upState = PartState::Normal;
  PartState downState = PartState::Normal;
};

void DrawSpinButtons(Painter& painter, const SpinButtonsLook& look);

}  // namespace mp::theme
