// Fonts: a TFont (the properties a control's text is drawn with) resolves to
// a FontFace matched with fontconfig and rendered with FreeType. A missing
// font falls back to another installed one; a missing glyph draws as a box.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pixel_view.h"

namespace mp {

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

constexpr int DEFAULT_CHARSET = 1;

struct FontRequest {
  std::string name;
  // Negative: the character (em) height in pixels. Positive: the cell height
  // (ascent + descent). 0: a default of -11.
  int height = -11;
  TFontStyles style = 0;
  // When not empty, this file is used instead of matching `name`.
  std::string file;
  friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

class FontFace {
 public:
  virtual ~FontFace() = default;

  // Never null: falls back to any installed font, and at worst to a face
  // that draws boxes.
  static std::shared_ptr<const FontFace> Open(const FontRequest& request);

  [[nodiscard]] virtual const std::string& Family() const = 0;
  // round(ascent) and round(descent) from the font's Windows metrics.
  [[nodiscard]] virtual int Ascent() const = 0;
  [[nodiscard]] virtual int Descent() const = 0;
  // The height of the text "0": Ascent() + Descent().
  [[nodiscard]] int ZeroHeight() const { return Ascent() + Descent(); }

  [[nodiscard]] virtual int TextWidth(std::string_view utf8) const = 0;
  // The x offset of the boundary before each code point and after the last:
  // one entry more than the text has code points. Invalid UTF-8 bytes count
  // as one code point each.
  [[nodiscard]] virtual std::vector<int> CaretStops(std::string_view utf8) const = 0;
  // Draws with grey-scale anti-aliasing, the text cell's top-left at (x, top)
  // of the view (baseline at top + Ascent()), touching nothing outside clip.
  virtual void DrawText(const PixelView& view, const TRect& clip, int x, int top,
                        std::string_view utf8, TColor color) const = 0;
};

// The font file used for every font instead of matching its name (empty:
// match by name). Set before the first window is built.
void SetFontFileOverride(std::string path);
[[nodiscard]] const std::string& FontFileOverride();
// The file fontconfig matches for the font name in the regular style, or ""
// when it finds none.
[[nodiscard]] std::string MatchedFontFile(const std::string& name);
// Why `path` cannot serve as the font file for fonts of `height`, or "" when
// it can.
[[nodiscard]] std::string FontFileProblem(const std::string& path, int height);

class TFont {
 public:
  [[nodiscard]] const std::string& Name() const { return m_request.name; }
  void SetName(std::string name);
  [[nodiscard]] int Height() const { return m_request.height; }
  void SetHeight(int height);
  [[nodiscard]] TColor Color() const { return m_color; }
  void SetColor(TColor color);
  [[nodiscard]] TFontStyles Style() const { return m_request.style; }
  void SetStyle(TFontStyles style);
  [[nodiscard]] int Charset() const { return m_charset; }
  void SetCharset(int charset) { m_charset = charset; }

  void Assign(const TFont& other);
  [[nodiscard]] const FontFace& Face() const;

  std::function<void()> OnChange;

 private:
  void Changed();

  FontRequest m_request{"MS Sans Serif", -11, 0, {}};
  TColor m_color = clWindowText;
  int m_charset = DEFAULT_CHARSET;
  mutable std::shared_ptr<const FontFace> m_face;
};

}  // namespace mp
