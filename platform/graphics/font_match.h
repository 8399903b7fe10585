// Finding font files with fontconfig: the installed font that best matches a
// requested name and style, the ones after it, and the fonts that can supply
// characters a face lacks.
#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/font.h"

namespace mp {

struct FontFile {
  std::string path;
  int index = 0;  // the face within a collection file
  friend bool operator==(const FontFile&, const FontFile&) = default;
};

// The best match for `name` with `style` (bold, italic), as fontconfig
// substitutes and matches it; nothing without a configuration.
[[nodiscard]] std::optional<FontFile> BestFontFile(FcConfig* config, const std::string& name,
                                                   TFontStyles style);

// Every installed font in fontconfig's order of preference for the request.
[[nodiscard]] std::vector<FontFile> SortedFontFiles(FcConfig* config, const std::string& name,
                                                    TFontStyles style);

// The fonts that may supply characters missing from a face of `family`, best
// first, each adding coverage the ones before it lack.
class FallbackFonts {
 public:
  FallbackFonts(FcConfig* config, const std::string& family, TFontStyles style);

  [[nodiscard]] int Count() const;
  [[nodiscard]] FontFile File(int i) const;
  // Whether font i claims the character (its face may still turn out to lack it).
  [[nodiscard]] bool Covers(int i, char32_t code) const;

 private:
  struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
  };
  std::unique_ptr<FcFontSet, FontSetDeleter> m_fonts;
};

}  // namespace mp
