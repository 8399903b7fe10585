#include "platform/graphics/bitmap.h"

#include <cassert>
#include <cstddef>

#include "platform/graphics/canvas.h"

namespace mp {

namespace {
int NonNegative(int v) {
  return v < 0 ? 0 : v;
}
}  // namespace

TBitmap::TBitmap(int width, int height)
    : m_width(NonNegative(width)),
      m_height(NonNegative(height)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height),
               PixelFromRGB(clWhite)) {}

TBitmap::~TBitmap() = default;

const Pixel* TBitmap::Row(int y) const {
  return m_pixels.data() + static_cast<std::ptrdiff_t>(y) * m_width;
}

TColor TBitmap::GetPixel(int x, int y) const {
  assert(x >= 0 && x < m_width && y >= 0 && y < m_height);
  return RGBFromPixel(Row(y)[x]);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  assert(x >= 0 && x < m_width && y >= 0 && y < m_height);
  m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
           static_cast<std::size_t>(x)] = PixelOf(color);
}

TCanvas& TBitmap::Canvas() {
  if (!m_canvas) m_canvas = std::make_unique<TCanvas>(View());
  return *m_canvas;
}

}  // namespace mp
