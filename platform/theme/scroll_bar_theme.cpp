#include "platform/theme/scroll_bar_theme.h"

#include <algorithm>

#include "platform/graphics/painter.h"
#include "platform/theme/palette.h"

namespace mp::theme {

namespace {

// A small filled triangle pointing away from the track's centre.
void DrawArrowGlyph(Painter& p, const TRect& r, bool horizontal, bool forward, TColor color) {
  const int cx = r.Left + r.Width() / 2;
  const int cy = r.Top + r.Height() / 2;
  const int size = std::max(2, std::min(r.Width(), r.Height()) / 4);
  for (int i = 0; i < size; ++i) {
    // Row i of the triangle, from its tip outwards.
    const int half = i;
    if (horizontal) {
      const int x = forward ? cx + size / 2 - i : cx - size / 2 + i;
      p.VLine(x, cy - half, cy + half + 1, color);
    } else {
      const int y = forward ? cy + size / 2 - i : cy - size / 2 + i;
      p.HLine(cx - half, cx + half + 1, y, color);
    }
  }
}

TColor ArrowBack(PartState s) {
  switch (s) {
    case PartState::Hot: return kScrollArrowHot;
    case PartState::Pressed: return kScrollArrowPressed;
    default: return kScrollTrack;
  }
}

TColor ThumbColor(PartState s) {
  switch (s) {
    case PartState::Hot: return kScrollThumbHot;
    case PartState::Pressed: return kScrollThumbPressed;
    default: return kScrollThumb;
  }
}

void DrawArrow(Painter& p, const TRect& r, PartState s, bool horizontal, bool forward,
               bool enabled) {
  p.FillRect(r, ArrowBack(s));
  const TColor glyph = !enabled                  ? kTextDisabled
                       : s == PartState::Pressed ? kScrollArrowGlyphPressed
                                                 : kScrollArrowGlyph;
  DrawArrowGlyph(p, r, horizontal, forward, glyph);
}

}  // namespace

void DrawScrollBar(Painter& p, const ScrollBarLook& look) {
  p.FillRect(look.bounds, kScrollTrack);
  if (!look.pressedTrough.IsEmpty()) p.FillRect(look.pressedTrough, kScrollThumbHot);
  DrawArrow(p, look.lineBack, look.lineBackState, look.horizontal, false, look.enabled);
  DrawArrow(p, look.lineForward, look.lineForwardState, look.horizontal, true, look.enabled);
  if (!look.thumb.IsEmpty() && look.enabled) {
    // The thumb sits inset in the track, a slim bar as in today's themes.
    TRect t = look.thumb;
    if (look.horizontal) {
      t.Top += 4;
      t.Bottom -= 4;
      t.Left += 1;
      t.Right -= 1;
    } else {
      t.Left += 4;
      t.Right -= 4;
      t.Top += 1;
      t.Bottom -= 1;
    }
    p.FillRect(t, look.focused ? kAccent : ThumbColor(look.thumbState));
  }
  if (look.focused) p.FrameRect(look.bounds, kAccent);
}

void DrawScrollCorner(Painter& p, const TRect& rect) { p.FillRect(rect, kScrollTrack); }

}  // namespace mp::theme
