/*
 * Builds the hollow box glyph and blends glyph coverage onto pixels. Both work on the same layout:
 * rows from the top down, one byte per pixel, placed by left and top relative to the pen and the
 * baseline. Blending clips first and then walks only the pixels left over, so its loops need no
 * bounds checks.
 */
#include "platform/graphics/font_glyph.h"

#include <algorithm>
#include <cstddef>

#include "platform/graphics/font_size.h"

namespace mp {

namespace {

// Mixes the three low bytes and keeps the top byte of dst. Going from 200 to 100 at coverage 128
// adds -12800 / 255 = -50 and gives 150; the result stays between the two values, so no clamp is
// needed.
Pixel BlendPixel(Pixel dst, Pixel src, int coverage) {
  Pixel out = dst & 0xFF000000U;
  for (unsigned shift = 0; shift < 24; shift += 8) {
    const auto d = static_cast<int>((dst >> shift) & 0xFFU);
    const auto s = static_cast<int>((src >> shift) & 0xFFU);
    const int value = d + (s - d) * coverage / 255;
    out |= static_cast<Pixel>(value) << shift;
  }
  return out;
}

}  // namespace

// An em of 11 gives an advance of 7, a width of 5 and 8 rows, leaving a blank column on each side.
// The minimums keep the width at 1 or more even for an em of 1.
GlyphBitmap MakeBoxGlyph(int em) {
  em = std::clamp(em, 1, kMaxEm);
  GlyphBitmap box;
  box.advance = std::max(3, (em * 6 + 5) / 10);
  box.left = 1;
  box.width = box.advance - 2;
  box.rows = std::max(2, (em * 7 + 5) / 10);
  box.top = box.rows;
  box.coverage.assign(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.rows), 0);
  const int thickness = std::max(1, em / 16);
  for (int y = 0; y < box.rows; ++y) {
    for (int x = 0; x < box.width; ++x) {
      const bool edge =
          x < thickness || y < thickness || x >= box.width - thickness || y >= box.rows - thickness;
      if (edge)
        box.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(box.width) +
                     static_cast<std::size_t>(x)] = 255;
    }
  }
  return box;
}

void BlendGlyph(const PixelView& view, const TRect& region, std::int64_t pen_x,
                std::int64_t baseline, const GlyphBitmap& glyph, Pixel color) {
  // Positions are in 64 bits so that a pen far outside the view is clipped rather than wrapped.
  const std::int64_t left = pen_x + glyph.left;
  const std::int64_t top = baseline - glyph.top;
  const std::int64_t x0 = std::max<std::int64_t>(left, region.Left);
  const std::int64_t x1 = std::min<std::int64_t>(left + glyph.width, region.Right);
  const std::int64_t y0 = std::max<std::int64_t>(top, region.Top);
  const std::int64_t y1 = std::min<std::int64_t>(top + glyph.rows, region.Bottom);
  if (x0 >= x1 || y0 >= y1) return;

  for (auto y = static_cast<int>(y0); y < y1; ++y) {
    Pixel* row = view.Row(y);
    // Skips the clipped rows and columns of the glyph: with left at -2 and x0 at 0, reading starts
    // at its third column.
    const std::uint8_t* source = glyph.coverage.data() + (y - top) * glyph.width + (x0 - left);
    for (auto x = static_cast<int>(x0); x < x1; ++x, ++source) {
      if (*source == 0) continue;
      row[x] = *source == 255 ? (row[x] & 0xFF000000U) | color : BlendPixel(row[x], color, *source);
    }
  }
}

}  // namespace mp
