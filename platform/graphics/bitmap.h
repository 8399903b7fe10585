// TBitmap: a 32-bit surface of fixed size, created white, with its canvas.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/pixel_view.h"

namespace mp {

class TCanvas;

class TBitmap {
 public:
  // Throws std::bad_alloc when the pixels cannot be had.
  TBitmap(int width, int height);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  [[nodiscard]] int Width() const { return m_width; }
  [[nodiscard]] int Height() const { return m_height; }
  [[nodiscard]] PixelView View() { return {m_pixels.data(), m_width, m_height, m_width}; }
  [[nodiscard]] const Pixel* Row(int y) const;

  // Plain RGB of one pixel; (x, y) must lie inside.
  [[nodiscard]] TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  TCanvas& Canvas();

 private:
  int m_width;
  int m_height;
  std::vector<Pixel> m_pixels;
  std::unique_ptr<TCanvas> m_canvas;
};

}  // namespace mp
