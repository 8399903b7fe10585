// A view of 32-bit pixels in memory: what raster routines, text and the
// theme draw into (a bitmap, or the window's frame).
#pragma once

#include <cstddef>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace mp {

struct PixelView {
  Pixel* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // in pixels

  [[nodiscard]] Pixel* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
  [[nodiscard]] TRect Bounds() const { return {0, 0, width, height}; }
};

}  // namespace mp
