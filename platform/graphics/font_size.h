// How a font request's height becomes an em size in pixels, and how font
// units scale to pixels at that size.
#pragma once

#include <algorithm>
#include <cstdint>

namespace mp {

constexpr int kDefaultFontHeight = -11;
// Larger requests are drawn at this em size: nothing in a window needs more,
// and it bounds the memory a glyph bitmap takes.
constexpr int kMaxEm = 1024;

// round(units * em / units_per_em) for non-negative units; units_per_em > 0.
constexpr int ScaleUnits(std::int64_t units, int em, std::int64_t units_per_em) {
  return static_cast<int>((2 * units * em + units_per_em) / (2 * units_per_em));
}

// A negative height is the em size itself; a positive one is the cell height
// (ascent + descent), which gives the em size through the font's own cell of
// `cell_units` (in the units its em divides into); 0 is the default height.
constexpr int EmForHeight(int height, std::int64_t units_per_em, std::int64_t cell_units) {
  if (height == 0) height = kDefaultFontHeight;
  std::int64_t em = -static_cast<std::int64_t>(height);
  if (height > 0) {
    em = cell_units > 0 && units_per_em > 0
             ? (2 * std::int64_t{height} * units_per_em + cell_units) / (2 * cell_units)
             : height;
  }
  return static_cast<int>(std::clamp<std::int64_t>(em, 1, kMaxEm));
}

}  // namespace mp
