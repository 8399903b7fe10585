#include "platform/theme/edit_theme.h"

#include <algorithm>

#include "platform/graphics/painter.h"
#include "platform/theme/palette.h"

namespace mp::theme {

namespace {

TColor BorderColor(const EditLook& look) {
  if (!look.enabled) return kEditBorderDisabled;
  if (look.focused) return kAccent;
  return look.hot ? kEditBorderHot : kEditBorder;
}

// A small filled triangle centred in the button, pointing up or down.
void DrawSpinGlyph(Painter& p, const TRect& r, bool up, TColor color) {
  // Half the base: 3 px on a 17 px column, growing with the column, and
  // never taller than the button leaves room for.
  const int half = std::min((r.Width() + 1) / 6, (r.Height() - 5));
  if (half < 1) return;
  const int rows = half + 1;
  const int cx = r.Left + r.Width() / 2;
  const int top = r.Top + (r.Height() - rows) / 2;
  for (int i = 0; i < rows; ++i) {
    const int spread = up ? i : half - i;  // the row's distance from the tip
    p.HLine(cx - spread, cx + spread + 1, top + i, color);
  }
}

void DrawSpinButton(Painter& p, const TRect& r, PartState state, bool up) {
  if (r.IsEmpty()) return;
  switch (state) {
    case PartState::Hot:
      p.FillRect(r, kSpinButtonHot);
      p.FrameRect(r, kAccent);
      break;
    case PartState::Pressed:
      p.FillRect(r, kSpinButtonPressed);
      p.FrameRect(r, kAccentDark);
      break;
    case PartState::Normal:
    case PartState::Disabled: p.FillRect(r, kSpinButton); break;
  }
  DrawSpinGlyph(p, r, up, state == PartState::Disabled ? kTextDisabled : kSpinGlyph);
}

}  // namespace

TColor EditTextColor(bool enabled) {
  return enabled ? clWindowText : kTextDisabled;
}

void DrawEdit(Painter& p, const EditLook& look) {
  const TRect& b = look.bounds;
  p.FillRect({b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1}, look.color);
  p.FrameRect(b, BorderColor(look));
  if (look.face == nullptr) return;

  const TColor textColor = EditTextColor(look.enabled);
  if (!look.text.empty()) {
    p.Text(*look.face, look.textX, look.textTop, look.text, textColor, look.textArea);
  }
  const TRect line{look.textArea.Left, look.textTop, look.textArea.Right,
                   look.textTop + look.lineHeight};
  if (look.selRight > look.selLeft) {
    // The selected part again, in highlight colours over a highlight band.
    const TRect sel = line.Intersect({look.selLeft, line.Top, look.selRight, line.Bottom});
    if (!sel.IsEmpty()) {
      p.FillRect(sel, clHighlight);
      p.Text(*look.face, look.textX, look.textTop, look.text, clHighlightText, sel);
    }
  }
  if (look.caretShown) {
    p.FillRect(line.Intersect({look.caretX, line.Top, look.caretX + 1, line.Bottom}), textColor);
  }
}

void DrawSpinButtons(Painter& p, const SpinButtonsLook& look) {
  DrawSpinButton(p, look.up, look.upState, true);
  DrawSpinButton(p, look.down, look.downState, false);
}

}  // namespace mp::theme
