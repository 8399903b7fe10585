#include "platform/graphics/bitmap.h"

#include <cassert>
#include <cstddef>
#include <new>

#include "platform/graphics/canvas.h"

namespace mp {

namespace {

// 1 GiB of pixels, far beyond any surface the program makes (the largest,
// at the highest screen resolution taken, is 3803 x 4546). A larger request
// is refused before the allocator sees it, as the allocator refuses what it
// cannot give (a sanitizer's allocator would end the process instead).
constexpr std::size_t kMaxPixels = std::size_t{1} << 28U;

int NonNegative(int v) {
  return v < 0 ? 0 : v;
}

std::size_t PixelCount(int width, int height) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (count > kMaxPixels) throw std::bad_alloc();
  return count;
}

}  // namespace

TBitmap::TBitmap(int width, int height)
    : m_width(NonNegative(width)),
      m_height(NonNegative(height)),
      m_pixels(PixelCount(m_width, m_height), PixelFromRGB(clWhite)) {}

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
