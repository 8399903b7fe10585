#include "platform/theme/menu_theme.h"

#include "platform/graphics/font.h"
#include "platform/graphics/painter.h"
#include "platform/theme/palette.h"

namespace mp::theme {

namespace {

void DrawEntry(Painter& p, const MenuLook& look, const MenuEntryLook& entry) {
  const TRect& r = entry.bounds;
  if (entry.separator) {
    p.HLine(r.Left, r.Right, r.Top + r.Height() / 2, kMenuSeparator);
    return;
  }
  const bool highlighted = entry.highlighted && entry.enabled;
  if (highlighted) p.FillRect(r, clHighlight);
  if (look.face == nullptr) return;
  TColor text = clWindowText;
  if (!entry.enabled) {
    text = kTextDisabled;
  } else if (highlighted) {
    text = clHighlightText;
  }
  const int top = r.Top + (r.Height() - look.face->ZeroHeight()) / 2;
  p.Text(*look.face, r.Left + look.textInset, top, entry.caption, text, r);
}

}  // namespace

void DrawMenu(Painter& p, const MenuLook& look) {
  const TRect& b = look.bounds;
  p.FillRect({b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1}, kMenuFace);
  p.FrameRect(b, kMenuBorder);
  for (const MenuEntryLook& entry : look.entries) DrawEntry(p, look, entry);
}

}  // namespace mp::theme
