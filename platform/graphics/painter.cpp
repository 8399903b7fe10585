/*
 * Turns drawing calls in logical coordinates into pixels of a view by adding the origin and
 * cutting to the clip rectangle. Fills and lines go through a Raster made for the call and text
 * goes to the font face, while dots and bitmaps are written straight into the rows after clipping
 * here. The clip is held inside the view from construction on, and Sub can only shrink it, which
 * is what keeps the direct writes within the pixels.
 */
#include "platform/graphics/painter.h"

#include <algorithm>
#include <cstddef>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/font.h"
#include "platform/graphics/raster.h"

namespace mp {

Painter::Painter(PixelView view, TRect clip, TPoint origin)
    : m_view(view), m_clip(clip.Intersect(view.Bounds())), m_origin(origin) {}

Painter Painter::Sub(const TRect& area) const {
  Painter sub(*this);
  // With origin (10, 10), the area {5, 5, 20, 20} is clipped to {15, 15, 30, 30} in the view and
  // its new origin is (15, 15).
  sub.m_clip = m_clip.Intersect(ToView(area));
  sub.m_origin = {m_origin.X + area.Left, m_origin.Y + area.Top};
  return sub;
}

void Painter::FillRect(const TRect& rect, TColor color) {
  Raster(m_view, m_clip, m_origin).FillRect(rect, PixelOf(color));
}

void Painter::FrameRect(const TRect& rect, TColor color) {
  if (rect.IsEmpty()) return;
  HLine(rect.Left, rect.Right, rect.Top, color);
  // Right and bottom edges are exclusive, so the last row and column lie one pixel before them.
  HLine(rect.Left, rect.Right, rect.Bottom - 1, color);
  VLine(rect.Left, rect.Top, rect.Bottom, color);
  VLine(rect.Right - 1, rect.Top, rect.Bottom, color);
}

void Painter::HLine(int x0, int x1, int y, TColor color) {
  FillRect({x0, y, x1, y + 1}, color);
}

void Painter::VLine(int x, int y0, int y1, TColor color) {
  FillRect({x, y0, x + 1, y1}, color);
}

void Painter::Line(TPoint from, TPoint to, TColor color) {
  Raster(m_view, m_clip, m_origin).ThinLine(from, to, PixelOf(color));
}

void Painter::DottedFrame(const TRect& rect, TColor color) {
  if (rect.IsEmpty()) return;
  const Pixel px = PixelOf(color);
  auto dot = [&](int x, int y) {
    const TPoint p{x + m_origin.X, y + m_origin.Y};
    if (m_clip.Contains(p)) m_view.Row(p.Y)[p.X] = px;
  };
  // A width of 7 from 0 puts dots at 0, 2, 4 and 6; a width of 6 stops at 4, and the right edge
  // gets its top dot from the loop below.
  for (int x = rect.Left; x < rect.Right; x += 2) {
    dot(x, rect.Top);
    dot(x, rect.Bottom - 1);
  }
  for (int y = rect.Top; y < rect.Bottom; y += 2) {
    dot(rect.Left, y);
    dot(rect.Right - 1, y);
  }
}

void Painter::Text(const FontFace& face, int x, int top, std::string_view utf8, TColor color) {
  face.DrawText(m_view, m_clip, x + m_origin.X, top + m_origin.Y, utf8, color);
}

void Painter::Text(const FontFace& face, int x, int top, std::string_view utf8, TColor color,
                   const TRect& clip) {
  const TRect c = ToView(clip).Intersect(m_clip);
  if (c.IsEmpty()) return;
  face.DrawText(m_view, c, x + m_origin.X, top + m_origin.Y, utf8, color);
}

void Painter::Blit(const TBitmap& bitmap, int x, int y) {
  const TRect dst =
      ToView(TRect::FromSize(x, y, bitmap.Width(), bitmap.Height())).Intersect(m_clip);
  if (dst.IsEmpty()) return;
  // Skips the part of the bitmap that was clipped away: drawn at x = -3 with origin 0 and a clip
  // starting at 0, each row is copied from source column 3.
  const int srcX = dst.Left - (x + m_origin.X);
  const int srcY = dst.Top - (y + m_origin.Y);
  for (int row = 0; row < dst.Height(); ++row) {
    const Pixel* src = bitmap.Row(srcY + row) + srcX;
    std::copy(src, src + dst.Width(), m_view.Row(dst.Top + row) + dst.Left);
  }
}

}  // namespace mp
