// FreeTypeFace: a font file opened with FreeType at one pixel size. Glyphs are
// hinted (light), rendered with grey-scale anti-aliasing and kept once
// rendered; a character the face lacks comes from a fallback font that has
// it, or shows as a box. Like all drawing, it is used from the one UI thread:
// its caches are not locked.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics/font_glyph_face.h"
#include "platform/graphics/font_match.h"
#include "platform/graphics/font_system.h"

namespace mp {

class FreeTypeFace final : public GlyphFace {
 public:
  // Null when FreeType cannot use the file at any size near `height`.
  static std::unique_ptr<FreeTypeFace> Load(std::shared_ptr<FontSystem> system,
                                            const FontFile& file, int height, TFontStyles style);
  // Why the file cannot serve as a face at `height`, or "" when it can.
  static std::string Problem(std::shared_ptr<FontSystem> system, const FontFile& file, int height);

  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;
  ~FreeTypeFace() override;

  [[nodiscard]] const std::string& Family() const override { return m_family; }
  [[nodiscard]] int Ascent() const override { return m_ascent; }
  [[nodiscard]] int Descent() const override { return m_descent; }

 protected:
  [[nodiscard]] const GlyphBitmap& GlyphFor(char32_t code) const override;

 private:
  struct Fallback {
    bool tried = false;
    std::unique_ptr<FreeTypeFace> face;
  };

  FreeTypeFace(std::shared_ptr<FontSystem> system, FT_Face face, TFontStyles style);
  bool SetSize(int height);
  [[nodiscard]] FT_UInt GlyphIndex(char32_t code) const;
  [[nodiscard]] const GlyphBitmap& Rendered(FT_UInt index) const;
  [[nodiscard]] GlyphBitmap Render(FT_UInt index) const;
  [[nodiscard]] const FreeTypeFace* FallbackFor(char32_t code) const;

  std::shared_ptr<FontSystem> m_system;  // declared first: released last
  FT_Face m_face = nullptr;
  std::string m_family;
  TFontStyles m_style = 0;
  bool m_embolden = false;  // bold asked for, the face is not
  bool m_oblique = false;   // italic asked for, the face is not
  int m_em = 0;
  int m_ascent = 0;
  int m_descent = 0;
  GlyphBitmap m_box;

  mutable std::unordered_map<FT_UInt, GlyphBitmap> m_glyphs;
  // Made on the first character this face lacks.
  mutable std::unique_ptr<FallbackFonts> m_fallbackFonts;
  mutable std::vector<Fallback> m_fallbacks;  // parallel to m_fallbackFonts
  // A lacking character's index into m_fallbacks, or -1 for the box.
  mutable std::unordered_map<char32_t, int> m_fallbackFor;
};

}  // namespace mp
