// A rendered glyph as the text code keeps it (coverage plus placement), the
// box that stands in for a character no font can show, and blending a glyph
// onto pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pixel_view.h"

namespace mp {

struct GlyphBitmap {
  int advance = 0;  // how far the pen moves, never negative
  int left = 0;     // the bitmap's left column, relative to the pen
  int top = 0;      // the bitmap's top row, in rows above the baseline
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // width * rows values 0..255, top row first
};

// A hollow box sized for an em of `em` pixels, standing on the baseline.
[[nodiscard]] GlyphBitmap MakeBoxGlyph(int em);

// Blends `color` over the view by the glyph's coverage with the pen at
// (pen_x, baseline): out = dst + (src - dst) * coverage / 255 per channel.
// Touches only pixels inside `region`, which must lie within the view.
void BlendGlyph(const PixelView& view, const TRect& region, std::int64_t pen_x,
                std::int64_t baseline, const GlyphBitmap& glyph, Pixel color);

}  // namespace mp
