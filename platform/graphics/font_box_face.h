// BoxFace: the face of last resort when no font file can be opened. It has
// the proportions of the designed font (ascent 10 and descent 3 at an em of
// 11 pixels, scaled) and shows every visible character as a hollow box.
#pragma once

#include <string>

#include "platform/graphics/font_glyph_face.h"

namespace mp {

class BoxFace final : public GlyphFace {
 public:
  explicit BoxFace(int height);

  [[nodiscard]] const std::string& Family() const override { return m_family; }
  [[nodiscard]] int Ascent() const override { return m_ascent; }
  [[nodiscard]] int Descent() const override { return m_descent; }

 protected:
  [[nodiscard]] const GlyphBitmap& GlyphFor(char32_t code) const override;

 private:
  std::string m_family = "Boxes";
  int m_ascent = 0;
  int m_descent = 0;
  GlyphBitmap m_box;
  GlyphBitmap m_space;
};

}  // namespace mp
