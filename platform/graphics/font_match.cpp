/*
 * Asks fontconfig which font files suit a name and style. Each query builds its pattern in
 * RequestPattern, then either takes the single best match or a sorted list, and FileOf reduces a
 * result to a path and face index. The first two queries return plain copies, while FallbackFonts
 * holds on to its font set so that it can be asked about coverage later. Failures come back as an
 * empty result.
 */
#include "platform/graphics/font_match.h"

#include <utility>

namespace mp {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The pointer borrows the string's buffer and is good only while that string lives; a temporary
// lasts until the end of the full expression, long enough for FcNameParse.
const FcChar8* AsFcString(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

// FcNameParse reads these characters as its own syntax ("Sans-12:bold");
// escaped, a family name is taken as written.
std::string EscapeFamily(const std::string& name) {
  std::string escaped;
  for (char c : name) {
    if (c == '\\' || c == '-' || c == ':' || c == ',') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Weight and slant go in before the substitutions, so that the configuration's rules see them and
// the defaults fill only what is still unset. Fontconfig expects both substitutions, in this
// order, before matching or sorting.
PatternPtr RequestPattern(FcConfig* config, const std::string& family, TFontStyles style) {
  PatternPtr pattern(FcNameParse(AsFcString(EscapeFamily(family))));
  // A name that does not parse continues as an empty pattern, so a default font can still be
  // found.
  if (pattern == nullptr) pattern.reset(FcPatternCreate());
  if (pattern == nullptr) return nullptr;
  if ((style & fsBold) != 0) FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
  if ((style & fsItalic) != 0) FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ITALIC);
  if (FcConfigSubstitute(config, pattern.get(), FcMatchPattern) == FcFalse) return nullptr;
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// The path belongs to the pattern, so it is copied into the FontFile, which may outlive it. A font
// without a file is no use here, but a missing index just means face 0.
std::optional<FontFile> FileOf(const FcPattern* font) {
  FcChar8* path = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch || path == nullptr) {
    return std::nullopt;
  }
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  return FontFile{reinterpret_cast<const char*>(path), index};
}

}  // namespace

std::optional<FontFile> BestFontFile(FcConfig* config, const std::string& name, TFontStyles style) {
  if (config == nullptr) return std::nullopt;
  const PatternPtr pattern = RequestPattern(config, name, style);
  if (pattern == nullptr) return std::nullopt;
  FcResult result = FcResultNoMatch;
  const PatternPtr match(FcFontMatch(config, pattern.get(), &result));
  if (match == nullptr) return std::nullopt;
  return FileOf(match.get());
}

std::vector<FontFile> SortedFontFiles(FcConfig* config, const std::string& name,
                                      TFontStyles style) {
  std::vector<FontFile> files;
  if (config == nullptr) return files;
  const PatternPtr pattern = RequestPattern(config, name, style);
  if (pattern == nullptr) return files;
  FcResult result = FcResultNoMatch;
  // Untrimmed, unlike the fallback list: a font that adds no characters is still worth trying when
  // those before it fail to load.
  FcFontSet* fonts = FcFontSort(config, pattern.get(), FcFalse, nullptr, &result);
  if (fonts == nullptr) return files;
  for (int i = 0; i < fonts->nfont; ++i) {
    if (auto file = FileOf(fonts->fonts[i])) files.push_back(std::move(*file));
  }
  FcFontSetDestroy(fonts);
  return files;
}

// The early returns leave m_fonts null, which Count reports as 0, so a loop over the fonts does
// nothing.
FallbackFonts::FallbackFonts(FcConfig* config, const std::string& family, TFontStyles style) {
  if (config == nullptr) return;
  const PatternPtr pattern = RequestPattern(config, family, style);
  if (pattern == nullptr) return;
  FcResult result = FcResultNoMatch;
  // Trimmed: a font that adds no characters to those before it is left out.
  m_fonts.reset(FcFontSort(config, pattern.get(), FcTrue, nullptr, &result));
}

int FallbackFonts::Count() const {
  return m_fonts == nullptr ? 0 : m_fonts->nfont;
}

// As for Covers, i must be below Count(); it is not checked. A font without a file gives an empty
// path, which FreeTypeFace::Load refuses.
FontFile FallbackFonts::File(int i) const {
  return FileOf(m_fonts->fonts[i]).value_or(FontFile{});
}

// The character set still belongs to the font's pattern and must not be destroyed here.
bool FallbackFonts::Covers(int i, char32_t code) const {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(m_fonts->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch) {
    return false;
  }
  return FcCharSetHasChar(chars, code) == FcTrue;
}

}  // namespace mp
