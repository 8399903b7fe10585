// TextLine: where the characters of a single line of text stand in a font:
// the caret stops, what lies under a given x, and which part of the text a
// window onto it shows. Every x here counts from the start of the text.
//
// The text is measured in runs of up to kRunLength characters, each keeping
// only its count and its width. A change of the text measures again only the
// runs it touched, and a question about one place walks the one run that
// holds it, so neither costs the length of the whole text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace mp {

class FontFace;
class TextBuffer;
struct TextChange;

class TextLine {
 public:
  // The font changed (a new font may bring back the same face).
  void Forget() { m_face = nullptr; }
  // Brings the measures up to date with `text` in `face`; the questions
  // below are about the text as it stood then.
  void Measure(const FontFace& face, const TextBuffer& text);

  // The x of the boundary before character `index`, clamped to the text.
  [[nodiscard]] int StopX(int index) const;
  // The caret position nearest to x, and the character whose cell holds x.
  [[nodiscard]] int IndexAt(long long x) const;
  [[nodiscard]] int CharAt(long long x) const;

  // The characters that can show between x = from and x = to, one more on
  // each side for glyphs that reach past their cells: [first, last), and the
  // x where the first one's cell starts.
  struct Span {
    int first = 0;
    int last = 0;
    int x = 0;
  };
  [[nodiscard]] Span Visible(int from, int to) const;

 private:
  static constexpr int kRunLength = 1024;

  struct Run {
    int length = 0;
    std::int64_t width = 0;
  };

  [[nodiscard]] int Length() const { return m_runStarts.back(); }
  // How far `code` moves the pen, remembered once measured.
  [[nodiscard]] int Advance(char32_t code) const {
    if (code < m_asciiAdvances.size() && m_asciiAdvances[code] >= 0) return m_asciiAdvances[code];
    if (const auto found = m_otherAdvances.find(code); found != m_otherAdvances.end()) {
      return found->second;
    }
    return MeasureAdvance(code);
  }
  [[nodiscard]] int MeasureAdvance(char32_t code) const;
  // Measures the characters [from, to) of the text into runs.
  [[nodiscard]] std::vector<Run> MeasureRuns(int from, int to) const;
  void Remeasure(const TextChange& change);
  // Brings m_runStarts and m_runXs up to date from run `from` on.
  void IndexRuns(std::size_t from);
  // The run holding character `index`; the last run for the end of the text.
  [[nodiscard]] int RunHolding(int index) const;
  // The first boundary whose x satisfies `reached`, which once true stays
  // true further on; one past the last boundary when none does.
  template <class Reached>
  [[nodiscard]] int FirstStopWhere(Reached reached) const;

  const FontFace* m_face = nullptr;    // what the runs were measured in; none: stale
  const TextBuffer* m_text = nullptr;  // read again by the questions: it must outlive them
  std::uint64_t m_revision = 0;        // the text's revision the runs describe
  std::vector<Run> m_runs;
  // Where each run starts, as a character index and as an x; one entry more
  // for the end of the text.
  std::vector<int> m_runStarts{0};
  std::vector<std::int64_t> m_runXs{0};
  // Advances met so far in m_face: the first 128 code points in a table
  // (-1 until measured), the others by code.
  mutable std::vector<int> m_asciiAdvances;
  mutable std::unordered_map<char32_t, int> m_otherAdvances;
};

}  // namespace mp
