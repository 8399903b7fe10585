// The flat light scroll bar: a #F0F0F0 track in a faint 1 px frame (the
// accent while focused, as edit boxes do), borderless arrow buttons with a
// small triangle, a slim grey thumb.
#include "platform/theme/scroll_bar_theme.h"

#include <algorithm>

#include "platform/graphics/painter.h"
#include "platform/theme/palette.h"

namespace mp::theme {

namespace {

// A filled triangle pointing away from the track, sized to the button so it
// scales with the bar (4 x 7 px in a 17 px button).
void DrawArrowGlyph(Painter& p, const TRect& r, bool horizontal, bool forward, TColor color) {
  const int size = std::max(2, std::min(r.Width(), r.Height()) / 4);
  const int cx = r.Left + r.Width() / 2;
  const int cy = r.Top + r.Height() / 2;
  for (int i = 0; i < size; ++i) {
    // Row i of the triangle, counted from its tip: 2i + 1 pixels long.
    const int tipOffset = size / 2 - i;
    if (horizontal) {
      const int x = forward ? cx + tipOffset : cx - tipOffset;
      p.VLine(x, cy - i, cy + i + 1, color);
    } else {
      const int y = forward ? cy + tipOffset : cy - tipOffset;
      p.HLine(cx - i, cx + i + 1, y, color);
    }
  }
}

TColor ArrowFace(PartState s) {
  switch (s) {
    case PartState::Hot: return kScrollArrowHot;
    case PartState::Pressed: return kScrollArrowPressed;
    default: return kScrollTrack;
  }
}

TColor ArrowGlyph(PartState s, bool enabled) {
  if (!enabled || s == PartState::Disabled) return kScrollArrowGlyphDisabled;
  if (s == PartState::Pressed) return kScrollArrowGlyphPressed;
  if (s == PartState::Hot) return kScrollArrowGlyphHot;
  return kScrollArrowGlyph;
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
  if (r.IsEmpty()) return;
  const PartState shown = enabled ? s : PartState::Disabled;
  p.FillRect(r, ArrowFace(shown));
  DrawArrowGlyph(p, r, horizontal, forward, ArrowGlyph(shown, enabled));
}

// The thumb is narrower than the bar across it (a margin of a sixth of the
// bar's thickness each side, so 25 px bars get a 17 px thumb and 17 px bars
// a 13 px one), and full length along it.
TRect ThumbFace(const TRect& thumb, bool horizontal) {
  TRect t = thumb;
  if (horizontal) {
    const int m = t.Height() / 6;
    t.Top += m;
    t.Bottom -= m;
  } else {
    const int m = t.Width() / 6;
    t.Left += m;
    t.Right -= m;
  }
  return t;
}

}  // namespace

void DrawScrollBar(Painter& p, const ScrollBarLook& look) {
  p.FillRect(look.bounds, kScrollTrack);
  if (look.enabled && !look.pressedPage.IsEmpty()) {
    p.FillRect(ThumbFace(look.pressedPage, look.horizontal), kScrollTroughPressed);
  }
  DrawArrow(p, look.lineBack, look.lineBackState, look.horizontal, false, look.enabled);
  DrawArrow(p, look.lineForward, look.lineForwardState, look.horizontal, true, look.enabled);
  if (look.enabled && !look.thumb.IsEmpty()) {
    p.FillRect(ThumbFace(look.thumb, look.horizontal), ThumbColor(look.thumbState));
  }
  p.FrameRect(look.bounds, look.focused ? kAccent : kScrollFrame);
}

void DrawScrollCorner(Painter& p, const TRect& rect) {
  p.FillRect(rect, kScrollTrack);
}

}  // namespace mp::theme
