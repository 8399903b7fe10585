// TCanvas: pen, brush and pen position over a pixel view; the drawing itself
// is the raster routines'.
#include "platform/graphics/canvas.h"

#include "platform/graphics/raster.h"

namespace mp {

TCanvas::TCanvas(PixelView target) : m_target(target) {}

void TCanvas::MoveTo(int X, int Y) {
  m_penPos = {X, Y};
}

void TCanvas::LineTo(int X, int Y) {
  Raster raster(m_target);
  const TPoint to{X, Y};
  const Pixel px = PixelOf(m_pen.Color());
  // Widths 0 and 1 both draw the one-pixel line.
  const TRect painted = m_pen.Width() <= 1 ? raster.ThinLine(m_penPos, to, px)
                                           : raster.WideLine(m_penPos, to, m_pen.Width(), px);
  m_penPos = to;
  Changed(painted);
}

void TCanvas::FillRect(const TRect& rect) {
  Changed(Raster(m_target).FillRect(rect, PixelOf(m_brush.Color())));
}

void TCanvas::FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) {
  Raster raster(m_target);
  const Pixel colour = PixelOf(Color);
  const Pixel brush = PixelOf(m_brush.Color());
  const TRect painted = FillStyle == fsSurface ? raster.FloodFillSurface({X, Y}, colour, brush)
                                               : raster.FloodFillBorder({X, Y}, colour, brush);
  Changed(painted);
}

void TCanvas::Changed(const TRect& rect) {
  if (OnChange) OnChange(rect);
}

}  // namespace mp
