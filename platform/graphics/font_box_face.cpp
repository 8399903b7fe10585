#include "platform/graphics/font_box_face.h"

#include "platform/graphics/font_size.h"

namespace mp {

namespace {

// The designed font's cell in its own units: an em of 11, ascent 10, descent 3.
constexpr int kUnitsPerEm = 11;
constexpr int kAscentUnits = 10;
constexpr int kDescentUnits = 3;

}  // namespace

BoxFace::BoxFace(int height) {
  const int em = EmForHeight(height, kUnitsPerEm, kAscentUnits + kDescentUnits);
  m_ascent = ScaleUnits(kAscentUnits, em, kUnitsPerEm);
  m_descent = ScaleUnits(kDescentUnits, em, kUnitsPerEm);
  m_box = MakeBoxGlyph(em);
  m_space.advance = m_box.advance;
}

const GlyphBitmap& BoxFace::GlyphFor(char32_t code) const {
  // Spaces stay blank so that words still read as words.
  return code == U' ' || code == 0xA0 ? m_space : m_box;
}

}  // namespace mp
