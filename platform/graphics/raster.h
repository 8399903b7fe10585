// Raster routines: what they draw comes in as arguments, where they may draw
// (the clip rectangle and the origin) is the state of a Raster. Logical
// coordinates map to the view by adding the origin; nothing outside the clip
// rectangle (itself clipped to the view) is touched. Every routine accepts any
// 32-bit input and costs no more than the pixels it paints plus a constant
// per row.
#pragma once

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pixel_view.h"

namespace mp {

class Raster {
 public:
  explicit Raster(PixelView view);
  Raster(PixelView view, TRect clip, TPoint origin);

  // Pixels [x0, x1) of row y. Like every routine here, returns the bounds of
  // the pixels it painted, in view coordinates (empty when none).
  TRect FillSpan(int y, int x0, int x1, Pixel px);
  TRect FillRect(const TRect& rect, Pixel px);

  // A one-pixel line from `from` to `to`, `from` painted, `to` left out,
  // through the pixels the diamond rule picks (one per step of the major axis).
  TRect ThinLine(TPoint from, TPoint to, Pixel px);
  // Every pixel whose centre lies within width / 2 of the segment; centres on
  // the outline count where it faces up or left. A width below 2 draws a
  // thin line.
  TRect WideLine(TPoint from, TPoint to, int width, Pixel px);
  // Paints `fill` over the 4-connected region around `start` bounded by
  // pixels equal to `border`; nothing when `start` is outside or on a border.
  TRect FloodFillBorder(TPoint start, Pixel border, Pixel fill);
  // Paints `fill` over the 4-connected region of pixels equal to `surface`
  // around `start`; nothing when `start` is outside or has another colour.
  TRect FloodFillSurface(TPoint start, Pixel surface, Pixel fill);

  [[nodiscard]] TPoint Origin() const { return m_origin; }

 private:
  // `r` is in view coordinates and inside the clip.
  TRect FillViewRect(const TRect& r, Pixel px);

  PixelView m_view;
  TRect m_clip;
  TPoint m_origin;
};

}  // namespace mp
