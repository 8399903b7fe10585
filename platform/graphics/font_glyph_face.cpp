/*
 * Measures and draws UTF-8 text by walking its code points and asking GlyphFor, which the concrete
 * face supplies, for each glyph. Every walk adds up the same advances, so a drawn glyph starts at
 * its caret stop. Each glyph is used before the next is requested, as GlyphFor's reference lasts
 * no longer.
 */
#include "platform/graphics/font_glyph_face.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/graphics/utf8.h"

namespace mp {

namespace {

// Widths stop growing at INT_MAX rather than wrap.
int AddAdvance(int pen, int advance) {
  return static_cast<int>(std::min<std::int64_t>(std::int64_t{pen} + advance, INT_MAX));
}

}  // namespace

int GlyphFace::TextWidth(std::string_view utf8) const {
  int width = 0;
  ForEachCodePoint(utf8, [&](char32_t code) { width = AddAdvance(width, GlyphFor(code).advance); });
  return width;
}

std::vector<int> GlyphFace::CaretStops(std::string_view utf8) const {
  // Advances of 7, 7 and 4 give 0, 7, 14, 18; empty text gives the single stop 0.
  std::vector<int> stops{0};
  ForEachCodePoint(utf8, [&](char32_t code) {
    stops.push_back(AddAdvance(stops.back(), GlyphFor(code).advance));
  });
  return stops;
}

void GlyphFace::DrawText(const PixelView& view, const TRect& clip, int x, int top,
                         std::string_view utf8, TColor color) const {
  if (view.pixels == nullptr) return;
  // Cutting the clip to the view's bounds meets BlendGlyph's demand that its region lie within the
  // view.
  const TRect region = clip.Intersect(view.Bounds());
  if (region.IsEmpty()) return;

  const Pixel pixel = PixelOf(color);
  const std::int64_t baseline = std::int64_t{top} + Ascent();
  std::int64_t pen = x;
  ForEachCodePoint(utf8, [&](char32_t code) {
    const GlyphBitmap& glyph = GlyphFor(code);
    BlendGlyph(view, region, pen, baseline, glyph, pixel);
    pen += glyph.advance;
  });
}

}  // namespace mp
