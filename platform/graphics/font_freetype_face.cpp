/*
 * Opens a font file with FreeType, fixes it at one pixel size and turns characters into coverage
 * bitmaps. Load is the way in: it opens the file, sizes it and builds the box, and gives null if a
 * step fails. GlyphFor then maps a character to a glyph index and has it rendered once, or passes
 * the character to a fallback face, or settles for the box. The const methods fill mutable caches,
 * and rendering reuses the single glyph slot of the FreeType face, so calls on one face must not
 * overlap.
 */
#include "platform/graphics/font_freetype_face.h"

#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/graphics/font_size.h"

namespace mp {

namespace {

// Bounds on what one face remembers; past them it starts afresh.
constexpr std::size_t kMaxCachedGlyphs = 2048;
constexpr std::size_t kMaxRememberedFallbacks = 4096;
// A bigger glyph bitmap can only come from a damaged font: it shows as a box.
constexpr std::int64_t kMaxGlyphPixels = std::int64_t{4} * kMaxEm * 4 * kMaxEm;

// Whole pixels from FreeType's 26.6 fixed point, rounded.
int RoundPixels(FT_Pos value) {
  // Adding 32, half a pixel in 64ths, makes the shift round: 96 (1.5 pixels) gives 2. The clamp
  // comes before the cast so that a huge value cannot wrap.
  return static_cast<int>(std::clamp<FT_Pos>((value + 32) >> 6, INT_MIN, INT_MAX));
}

// The face's cell in font units: the Windows metrics of its OS/2 table, else
// the ascender and descender FreeType has (from hhea), else the designed
// proportions.
struct CellUnits {
  std::int64_t ascent = 0;
  std::int64_t descent = 0;
};

// FreeType marks a missing OS/2 table with version 0xFFFF. Its descender is negative below the
// baseline, so it is negated here: 1900 and -500 become a cell of 1900 and 500. With neither
// source, an em of 2048 units gives 1861 and 558.
CellUnits FaceCell(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    return {os2->usWinAscent, os2->usWinDescent};
  }
  const CellUnits hhea{std::max<std::int64_t>(face->ascender, 0),
                       std::max<std::int64_t>(-std::int64_t{face->descender}, 0)};
  if (hhea.ascent + hhea.descent > 0) return hhea;
  return {face->units_per_EM * 10 / 11, face->units_per_EM * 3 / 11};
}

// Copies a rendered bitmap of any pixel mode as 0..255 coverage.
bool CopyCoverage(FT_Library library, const FT_Bitmap& source, GlyphBitmap& glyph) {
  // Checked before anything is allocated, in 64 bits so that the product cannot overflow.
  if (std::int64_t{source.width} * source.rows > kMaxGlyphPixels) return false;
  FT_Bitmap converted;
  FT_Bitmap_Init(&converted);
  const FT_Bitmap* grey = &source;
  if (source.pixel_mode != FT_PIXEL_MODE_GRAY) {
    if (FT_Bitmap_Convert(library, &source, &converted, 1) != 0) {
      FT_Bitmap_Done(library, &converted);
      return false;
    }
    grey = &converted;
  }
  glyph.width = static_cast<int>(grey->width);
  glyph.rows = static_cast<int>(grey->rows);
  glyph.coverage.resize(std::size_t{grey->width} * grey->rows);
  // Scales the source's own grey range to 0..255: with 256 greys the divisor is 255 and values
  // stay as they are, while a converted one-bit bitmap has 2 greys, so its 1 becomes 255. The
  // lower bound of 1 prevents a division by zero.
  const int levels = std::max(grey->num_grays - 1, 1);
  const std::ptrdiff_t pitch = grey->pitch;
  for (int y = 0; y < glyph.rows; ++y) {
    // A negative pitch stores the rows bottom up.
    const std::ptrdiff_t row = pitch >= 0 ? y * pitch : (glyph.rows - 1 - y) * -pitch;
    // With 3 rows and a pitch of -8, y = 0 reads from offset 16, the last row in memory.
    const unsigned char* in = grey->buffer + row;
    std::uint8_t* out = glyph.coverage.data() + std::ptrdiff_t{y} * glyph.width;
    for (int x = 0; x < glyph.width; ++x) {
      out[x] = static_cast<std::uint8_t>(std::min(255, in[x] * 255 / levels));
    }
  }
  // Needed after a conversion to free its buffer; on an untouched, initialised bitmap it does
  // nothing.
  FT_Bitmap_Done(library, &converted);
  return true;
}

}  // namespace

std::unique_ptr<FreeTypeFace> FreeTypeFace::Load(std::shared_ptr<FontSystem> system,
                                                 const FontFile& file, int height,
                                                 TFontStyles style) {
  if (system == nullptr || file.path.empty()) return nullptr;
  // FreeType reads the file itself; anything but a regular file (a directory,
  // a pipe that could block) is refused first.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file.path, error)) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(system->Library(), file.path.c_str(), file.index, &face) != 0) return nullptr;

  // From here the result owns the FreeType face, so the early return below closes it through the
  // destructor. The constructor is private, which rules out make_unique.
  std::unique_ptr<FreeTypeFace> result(new FreeTypeFace(std::move(system), face, style));
  if (!result->SetSize(height)) return nullptr;
  if (face->family_name != nullptr) result->m_family = face->family_name;
  // A font without a family name goes by its file name without the extension.
  if (result->m_family.empty()) result->m_family = std::filesystem::path(file.path).stem();
  // Must follow SetSize, which decides m_em.
  result->m_box = MakeBoxGlyph(result->m_em);
  return result;
}

// Opens the file once just to name FreeType's error, closes it, then runs the real Load, so the
// answer agrees with what Load accepts. By then the file has opened, and the remaining failure is
// put down to size.
std::string FreeTypeFace::Problem(std::shared_ptr<FontSystem> system, const FontFile& file,
                                  int height) {
  if (system == nullptr) return "the font library did not start";
  std::error_code error;
  if (!std::filesystem::is_regular_file(file.path, error)) return "not a regular file";
  FT_Face face = nullptr;
  const FT_Error opened = FT_New_Face(system->Library(), file.path.c_str(), file.index, &face);
  if (opened != 0) {
    switch (opened) {
      case FT_Err_Unknown_File_Format: return "not a font file FreeType knows";
      case FT_Err_Invalid_File_Format: return "a damaged font file";
      case FT_Err_Cannot_Open_Resource: return "it cannot be opened";
      default: return "FreeType cannot read it (error " + std::to_string(opened) + ")";
    }
  }
  FT_Done_Face(face);
  if (Load(std::move(system), file, height, {}) == nullptr)
    return "it has no size near the window's";
  return {};
}

FreeTypeFace::FreeTypeFace(std::shared_ptr<FontSystem> system, FT_Face face, TFontStyles style)
    : m_system(std::move(system)), m_face(face), m_style(style) {
  // Bold and italic are imitated only where the file itself lacks them, so a face that is already
  // bold is not thickened twice.
  m_embolden = (style & fsBold) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
  m_oblique = (style & fsItalic) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
  // FreeType picks a Unicode character map where the font has one; otherwise
  // take the first, so that a symbol font still shows something.
  if (face->charmap == nullptr && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
}

// The body runs before the members are released, so m_system still holds the library that the face
// belongs to.
FreeTypeFace::~FreeTypeFace() {
  FT_Done_Face(m_face);
}

// Sets m_em, m_ascent and m_descent along with FreeType's own size. A scalable font gets the em
// worked out from its cell; a bitmap font has to take one of its fixed sizes.
bool FreeTypeFace::SetSize(int height) {
  if (FT_IS_SCALABLE(m_face) && m_face->units_per_EM > 0) {
    const CellUnits cell = FaceCell(m_face);
    const std::int64_t units_per_em = m_face->units_per_EM;
    m_em = EmForHeight(height, units_per_em, cell.ascent + cell.descent);
    if (FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(m_em)) != 0) return false;
    m_ascent = ScaleUnits(cell.ascent, m_em, units_per_em);
    m_descent = ScaleUnits(cell.descent, m_em, units_per_em);
    return true;
  }
  // A bitmap font: the strike nearest the size asked for.
  if (m_face->num_fixed_sizes <= 0 || m_face->available_sizes == nullptr) return false;
  // The y_ppem of available_sizes is in 64ths of a pixel, so an em of 12 is compared as 768. On a
  // tie the earlier strike stays.
  const std::int64_t wanted = std::int64_t{EmForHeight(height, 0, 0)} * 64;
  int best = 0;
  for (int i = 1; i < m_face->num_fixed_sizes; ++i) {
    const auto distance = [&](int k) {
      return std::abs(std::int64_t{m_face->available_sizes[k].y_ppem} - wanted);
    };
    if (distance(i) < distance(best)) best = i;
  }
  if (FT_Select_Size(m_face, best) != 0) return false;
  // The selected strike may differ from the size asked for, so em and cell are read back from it.
  // Here y_ppem is in whole pixels, while ascender and descender are in 64ths.
  const FT_Size_Metrics& metrics = m_face->size->metrics;
  m_em = std::max(1, static_cast<int>(metrics.y_ppem));
  m_ascent = std::max(0, RoundPixels(metrics.ascender));
  m_descent = std::max(0, RoundPixels(-metrics.descender));
  return true;
}

FT_UInt FreeTypeFace::GlyphIndex(char32_t code) const {
  FT_UInt index = FT_Get_Char_Index(m_face, code);
  // Symbol fonts map their characters from U+F000 up.
  const FT_CharMap charmap = m_face->charmap;
  // For such a font 'A' (0x41) is looked up again as 0xF041.
  if (index == 0 && code < 0x100 && charmap != nullptr &&
      charmap->encoding == FT_ENCODING_MS_SYMBOL) {
    index = FT_Get_Char_Index(m_face, 0xF000 + code);
  }
  // A damaged character map may point past the glyphs.
  return static_cast<FT_Long>(index) < m_face->num_glyphs ? index : 0;
}

// Index 0 is the font's missing glyph; it is never drawn but sends the character on to the
// fallbacks.
const GlyphBitmap& FreeTypeFace::GlyphFor(char32_t code) const {
  if (const FT_UInt index = GlyphIndex(code); index != 0) return Rendered(index);
  if (const FreeTypeFace* fallback = FallbackFor(code)) {
    return fallback->Rendered(fallback->GlyphIndex(code));
  }
  return m_box;
}

// Keyed by glyph index, so characters that share a glyph share one bitmap. Clearing a full cache
// destroys bitmaps handed out earlier, which is why a caller may use the reference only until its
// next call.
const GlyphBitmap& FreeTypeFace::Rendered(FT_UInt index) const {
  if (auto found = m_glyphs.find(index); found != m_glyphs.end()) return found->second;
  if (m_glyphs.size() >= kMaxCachedGlyphs) m_glyphs.clear();
  return m_glyphs.emplace(index, Render(index)).first->second;
}

// Each failure returns a copy of the box, which Rendered caches like any glyph, so a broken glyph
// is not tried again while it stays cached.
GlyphBitmap FreeTypeFace::Render(FT_UInt index) const {
  if (FT_Load_Glyph(m_face, index, FT_LOAD_TARGET_LIGHT) != 0) return m_box;
  const FT_GlyphSlot slot = m_face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (m_oblique) FT_GlyphSlot_Oblique(slot);
    if (m_embolden) {
      // Thicker across only, so the glyph stays inside the cell, and at least
      // a pixel wider, so the letters do not crowd.
      const FT_Pos strength =
          std::max<FT_Pos>(FT_MulFix(m_face->units_per_EM, m_face->size->metrics.y_scale) / 24, 32);
      // The strength is a 24th of the em in 64ths: an em of 16 gives 1024 / 24 = 42, while an em
      // of 11 gives 29 and is raised to 32, half a pixel.
      FT_Outline_EmboldenXY(&slot->outline, strength, 0);
      // Rounded up to whole pixels: 42 widens the advance by 64, one pixel.
      slot->advance.x += (strength + 63) / 64 * 64;
    }
  }
  // A glyph that is already a bitmap skips rendering, as it skipped the slant and the thickening.
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
    return m_box;
  }
  GlyphBitmap glyph;
  glyph.advance = std::max(0, RoundPixels(slot->advance.x));
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  if (!CopyCoverage(m_system->Library(), slot->bitmap, glyph)) return m_box;
  return glyph;
}

// Finds the first fallback font that really has the character, or null for the box. Both outcomes
// are remembered, so a character no font has does not repeat the search.
const FreeTypeFace* FreeTypeFace::FallbackFor(char32_t code) const {
  if (auto known = m_fallbackFor.find(code); known != m_fallbackFor.end()) {
    return known->second < 0 ? nullptr
                             : m_fallbacks[static_cast<std::size_t>(known->second)].face.get();
  }
  if (m_fallbackFonts == nullptr) {
    m_fallbackFonts = std::make_unique<FallbackFonts>(m_system->Config(), m_family, m_style);
    m_fallbacks.resize(static_cast<std::size_t>(m_fallbackFonts->Count()));
  }
  // This forgets only which font serves which character; the loaded faces stay in m_fallbacks.
  if (m_fallbackFor.size() >= kMaxRememberedFallbacks) m_fallbackFor.clear();

  int found = -1;
  for (int i = 0; i < m_fallbackFonts->Count() && found < 0; ++i) {
    if (!m_fallbackFonts->Covers(i, code)) continue;
    Fallback& fallback = m_fallbacks[static_cast<std::size_t>(i)];
    if (!fallback.tried) {
      fallback.tried = true;
      // A negative height asks for this face's em exactly, whatever the fallback's own cell. A
      // failed load leaves the face null with tried set, so the file is not opened again.
      fallback.face = Load(m_system, m_fallbackFonts->File(i), -m_em, m_style);
    }
    // The font's claim is checked against the opened face. GlyphIndex looks in that face alone, so
    // a fallback does not start a fallback search of its own.
    if (fallback.face != nullptr && fallback.face->GlyphIndex(code) != 0) found = i;
  }
  m_fallbackFor.emplace(code, found);
  return found < 0 ? nullptr : m_fallbacks[static_cast<std::size_t>(found)].face.get();
}

}  // namespace mp
