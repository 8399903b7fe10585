/*
 * Paints a popup menu from a layout worked out beforehand, keeping no state between calls. Face
 * and border go first, then the entries in order, each painting its highlight band before its
 * caption and underline so that the text stays on top.
 */
#include "platform/theme/menu_theme.h"

#include <algorithm>

#include "platform/graphics/font.h"
#include "platform/graphics/painter.h"
#include "platform/graphics/utf8.h"
#include "platform/theme/palette.h"

namespace mp::theme {

namespace {

void DrawEntry(Painter& p, const MenuLook& look, const MenuEntryLook& entry) {
  const TRect& r = entry.bounds;
  if (entry.separator) {
    p.HLine(r.Left, r.Right, r.Top + r.Height() / 2, kMenuSeparator);
    return;
  }
  // A disabled entry gets no band even when marked highlighted, so its grey text stays on the menu
  // face.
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
  const int left = r.Left + look.textInset;
  p.Text(*look.face, left, top, entry.caption, text, r);
  // The default npos is never below the size, so it draws no underline.
  if (entry.accessAt < entry.caption.size()) {
    // The access key's character, underlined just below the baseline.
    const std::string_view before = entry.caption.substr(0, entry.accessAt);
    // Counted in bytes: a two-byte "é" must be measured whole, not split.
    const std::size_t length = DecodeUtf8At(entry.caption, entry.accessAt).length;
    const int x0 = left + look.face->TextWidth(before);
    const int x1 = left + look.face->TextWidth(entry.caption.substr(0, entry.accessAt + length));
    // In a short row the underline moves up to the row's last pixel line instead of being clipped
    // away.
    const int y = std::min(r.Bottom - 1, top + look.face->Ascent() + 1);
    p.FillRect(TRect{x0, y, x1, y + 1}.Intersect(r), text);
  }
}

}  // namespace

void DrawMenu(Painter& p, const MenuLook& look) {
  const TRect& b = look.bounds;
  p.FillRect({b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1}, kMenuFace);
  p.FrameRect(b, kMenuBorder);
  for (const MenuEntryLook& entry : look.entries) DrawEntry(p, look, entry);
}

}  // namespace mp::theme
