// Painter: what the theme draws controls with. It draws into a view through a
// clip rectangle, in logical coordinates whose (0, 0) is `origin` in the
// view; Sub() narrows both to a part (a control, a button of a control).
#pragma once

#include <string_view>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pixel_view.h"

namespace mp {

class FontFace;
class TBitmap;

class Painter {
 public:
  Painter(PixelView view, TRect clip, TPoint origin);

  // A painter for the logical rectangle `area`: clipped to it as well, with
  // its top-left corner as the new origin.
  [[nodiscard]] Painter Sub(const TRect& area) const;

  void FillRect(const TRect& rect, TColor color);
  // A one-pixel frame just inside the rectangle.
  void FrameRect(const TRect& rect, TColor color);
  void HLine(int x0, int x1, int y, TColor color);  // [x0, x1)
  void VLine(int x, int y0, int y1, TColor color);  // [y0, y1)
  void Line(TPoint from, TPoint to, TColor color);  // end pixel left out
  // A dotted frame (every other pixel), the classic focus rectangle.
  void DottedFrame(const TRect& rect, TColor color);
  // Text with its cell's top-left at (x, top), clipped to `clip` as well.
  void Text(const FontFace& face, int x, int top, std::string_view utf8, TColor color);
  void Text(const FontFace& face, int x, int top, std::string_view utf8, TColor color,
            const TRect& clip);
  // Copies the bitmap unscaled with its top-left at (x, y).
  void Blit(const TBitmap& bitmap, int x, int y);

  // The clip rectangle in logical coordinates.
  [[nodiscard]] TRect ClipRect() const { return m_clip.Offset(-m_origin.X, -m_origin.Y); }
  [[nodiscard]] TPoint Origin() const { return m_origin; }

 private:
  [[nodiscard]] TRect ToView(const TRect& r) const { return r.Offset(m_origin.X, m_origin.Y); }

  PixelView m_view;
  TRect m_clip;  // in view coordinates, inside the view
  TPoint m_origin;
};

}  // namespace mp
