// TCanvas: the stateful drawing interface of a bitmap — pen, brush and pen
// position last from one call to the next.
#pragma once

#include <functional>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pixel_view.h"

namespace mp {

enum TPenStyle { psSolid };
enum TPenMode { pmCopy };
enum TBrushStyle { bsSolid };
enum TFillStyle { fsBorder, fsSurface };

class TPen {
 public:
  [[nodiscard]] TColor Color() const { return m_color; }
  void SetColor(TColor color) { m_color = color; }
  [[nodiscard]] int Width() const { return m_width; }
  // A width below 0 is ignored; 0 is taken (and draws like 1).
  void SetWidth(int width) {
    if (width >= 0) m_width = width;
  }
  [[nodiscard]] TPenStyle Style() const { return psSolid; }
  [[nodiscard]] TPenMode Mode() const { return pmCopy; }

 private:
  TColor m_color = clBlack;
  int m_width = 1;
};

class TBrush {
 public:
  [[nodiscard]] TColor Color() const { return m_color; }
  void SetColor(TColor color) { m_color = color; }
  [[nodiscard]] TBrushStyle Style() const { return bsSolid; }

 private:
  TColor m_color = clWhite;
};

class TCanvas {
 public:
  explicit TCanvas(PixelView target);

  TPen& Pen() { return m_pen; }
  TBrush& Brush() { return m_brush; }
  [[nodiscard]] const TPen& Pen() const { return m_pen; }
  [[nodiscard]] const TBrush& Brush() const { return m_brush; }
  [[nodiscard]] TPoint PenPos() const { return m_penPos; }

  // Moves the pen; draws and notifies nothing.
  void MoveTo(int X, int Y);
  // Draws with the pen from PenPos to (X, Y), which becomes PenPos; notifies
  // even when no pixel changed.
  void LineTo(int X, int Y);
  void FillRect(const TRect& rect);
  void FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle);

  // Raised after every drawing operation with the bounds of the pixels it
  // painted (empty when it painted none).
  std::function<void(const TRect& changed)> OnChange;

 private:
  void Changed(const TRect& rect);

  PixelView m_target;
  TPen m_pen;
  TBrush m_brush;
  TPoint m_penPos;
};

}  // namespace mp
