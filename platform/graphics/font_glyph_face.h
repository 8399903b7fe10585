// GlyphFace: a face that lays text out glyph by glyph, one glyph per code
// point, each moving the pen by its whole-pixel advance. Measuring, caret
// stops and drawing share this one walk so they cannot disagree.
#pragma once

#include "platform/graphics/font.h"
#include "platform/graphics/font_glyph.h"

namespace mp {

class GlyphFace : public FontFace {
 public:
  [[nodiscard]] int TextWidth(std::string_view utf8) const final;
  [[nodiscard]] std::vector<int> CaretStops(std::string_view utf8) const final;
  void DrawText(const PixelView& view, const TRect& clip, int x, int top, std::string_view utf8,
                TColor color) const final;

 protected:
  // The glyph that shows `code`; the reference holds until the next call.
  [[nodiscard]] virtual const GlyphBitmap& GlyphFor(char32_t code) const = 0;
};

}  // namespace mp
