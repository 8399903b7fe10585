// TextLine: where the characters of a single line of text stand in a font,
// measured once for each text and face: the caret stops, what lies under a
// given x, and which part of the text a window onto it shows. Every x here
// counts from the start of the text.
#pragma once

#include <cstddef>
#include <vector>

namespace mp {

class FontFace;
class TextBuffer;

class TextLine {
 public:
  // The text changed, or the font did (a new font may bring back the same face).
  void Forget() { m_face = nullptr; }
  // Measures the text in `face`, unless it has been since the last Forget().
  void Measure(const FontFace& face, const TextBuffer& text);

  // The x of the boundary before character `index`, clamped to the text.
  [[nodiscard]] int StopX(int index) const;
  // The caret position nearest to x, and the character whose cell holds x.
  [[nodiscard]] int IndexAt(long long x) const;
  [[nodiscard]] int CharAt(long long x) const;

  // The characters that can show between x = from and x = to, one more on
  // each side for glyphs that reach past their cells: their UTF-8 bytes
  // [fromByte, toByte) and the x where the first one's cell starts.
  struct Span {
    std::size_t fromByte = 0;
    std::size_t toByte = 0;
    int x = 0;
  };
  [[nodiscard]] Span Visible(int from, int to) const;

 private:
  [[nodiscard]] int Length() const { return static_cast<int>(m_stops.size()) - 1; }

  const FontFace* m_face = nullptr;  // what the stops were measured in; none: stale
  std::vector<int> m_stops;          // x before each code point and after the last
  std::vector<std::size_t> m_bytes;  // UTF-8 offset of the same boundaries
};

}  // namespace mp
