// GapText: a run of code points kept with a gap of free room where the last
// edit happened. An edit moves only the characters between it and the one
// before, so typing, deleting and undoing in one place cost what they change,
// however long the text around them is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mp {

class GapText {
 public:
  [[nodiscard]] std::size_t Size() const { return m_chars.size() - GapLength(); }
  // `index` < Size().
  [[nodiscard]] char32_t operator[](std::size_t index) const {
    return m_chars[index < m_gapStart ? index : index + GapLength()];
  }
  // The characters [from, to), both within the text.
  [[nodiscard]] std::u32string Slice(std::size_t from, std::size_t to) const;
  [[nodiscard]] bool operator==(std::u32string_view text) const;
  // The text before the gap and after it: all of it, in order.
  [[nodiscard]] std::u32string_view Front() const { return {m_chars.data(), m_gapStart}; }
  [[nodiscard]] std::u32string_view Back() const {
    return {m_chars.data() + m_gapEnd, m_chars.size() - m_gapEnd};
  }

  // Puts `with` in place of the `count` characters from `at` (all within the text).
  void Replace(std::size_t at, std::size_t count, std::u32string_view with);

 private:
  [[nodiscard]] std::size_t GapLength() const { return m_gapEnd - m_gapStart; }
  // The characters [from, to) as they lie, before the gap and after it.
  [[nodiscard]] std::pair<std::u32string_view, std::u32string_view> Pieces(std::size_t from,
                                                                           std::size_t to) const;
  void MoveGap(std::size_t to);
  // Lays the edited text out afresh with room to grow: when the gap is too
  // small for `with`, or far too big for what is left.
  void Rebuild(std::size_t at, std::size_t count, std::u32string_view with);

  std::vector<char32_t> m_chars;  // the text, the gap [m_gapStart, m_gapEnd) inside it
  std::size_t m_gapStart = 0;
  std::size_t m_gapEnd = 0;
};

}  // namespace mp
