/*
 * Draws a push button from a ButtonLook: face, border, caption and focus dots, in that order, each
 * over the last. ColorsFor picks the colours from the part's state, and DrawButton works out the
 * places from the bounds alone, keeping no state.
 */
#include "platform/theme/button_theme.h"

#include "platform/graphics/font.h"
#include "platform/graphics/painter.h"
#include "platform/theme/palette.h"

namespace mp::theme {

namespace {

// ColorsFor fills this by position, and the three fields share one type, so reordering them would
// swap colours without a compile error.
struct ButtonColors {
  TColor face;
  TColor border;
  TColor text;
};

ButtonColors ColorsFor(PartState state) {
  switch (state) {
    case PartState::Hot: return {kButtonFaceHot, kAccent, kButtonText};
    case PartState::Pressed: return {kButtonFacePressed, kAccentDark, kButtonText};
    case PartState::Disabled: return {kButtonFaceDisabled, kButtonBorderDisabled, kTextDisabled};
    case PartState::Normal: break;
  }
  return {kButtonFace, kButtonBorder, kButtonText};
}

// The focus rectangle sits this far inside the border (the border included).
constexpr int kFocusInset = 3;

}  // namespace

void DrawButton(Painter& p, const ButtonLook& look) {
  const TRect& b = look.bounds;
  if (b.IsEmpty()) return;
  const ButtonColors c = ColorsFor(look.state);
  // A disabled button shows neither the accent border nor the dots, even if the caller still marks
  // it focused.
  const bool showFocus = look.focused && look.state != PartState::Disabled;
  p.FillRect(b, c.face);
  // A pressed button keeps its darker border; otherwise focus shows the accent.
  p.FrameRect(b, showFocus && look.state != PartState::Pressed ? kAccent : c.border);

  const TRect inner{b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1};
  if (look.face != nullptr && !look.caption.empty()) {
    const FontFace& face = *look.face;
    // A caption wider than the button starts left of it: 101 px of text in 75 px gives an offset
    // of -13, and `inner` keeps it off the border.
    const int x = b.Left + (b.Width() - face.TextWidth(look.caption)) / 2;
    const int top = b.Top + (b.Height() - face.ZeroHeight()) / 2;
    p.Text(face, x, top, look.caption, c.text, inner);
  }
  if (showFocus) {
    const TRect dots{b.Left + kFocusInset, b.Top + kFocusInset, b.Right - kFocusInset,
                     b.Bottom - kFocusInset};
    p.DottedFrame(dots, kFocusDots);
  }
}

}  // namespace mp::theme
