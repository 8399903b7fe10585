// TextBuffer: the text of a single-line edit box with its selection and one
// level of undo, counted in code points. It knows nothing of keys, pixels or
// events; TEdit turns input into these operations. Every edit costs what it
// changes, not the length of the text: the characters live in a GapText, the
// undo step keeps only what the last change took out, and the UTF-8 form is
// made when asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/controls/gap_text.h"

namespace mp {

// C0 and C1 control characters and DEL: typed, they insert nothing.
constexpr bool IsControlCharacter(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

// What separates words, for the caret's word steps and the words assistive
// technology reads.
constexpr bool IsWordSpace(char32_t ch) {
  return ch == U' ' || ch == U'\t';
}

// Where the text changed: `removed` characters from `at` gave way to `inserted` new ones.
struct TextChange {
  int at = 0;
  int removed = 0;
  int inserted = 0;
};

class TextBuffer {
 public:
  [[nodiscard]] int Length() const { return static_cast<int>(m_text.Size()); }
  // The character at `index`, which lies within the text.
  [[nodiscard]] char32_t At(int index) const { return m_text[static_cast<std::size_t>(index)]; }
  // The characters [from, to), both clamped to the text.
  [[nodiscard]] std::u32string Slice(int from, int to) const;
  [[nodiscard]] bool Holds(std::u32string_view text) const { return m_text == text; }
  // The whole text in UTF-8, encoded on the first call after a change.
  [[nodiscard]] const std::string& Utf8() const;

  // Counts the changes of the text; LastChange() tells where the latest was
  // and LastRemoved() what it took out.
  [[nodiscard]] std::uint64_t Revision() const { return m_revision; }
  [[nodiscard]] const TextChange& LastChange() const { return m_lastChange; }
  [[nodiscard]] const std::u32string& LastRemoved() const { return m_lastRemoved; }

  // The selection runs from the anchor to the caret (the end that moves).
  [[nodiscard]] int Anchor() const { return m_anchor; }
  [[nodiscard]] int Caret() const { return m_caret; }
  [[nodiscard]] int SelStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
  [[nodiscard]] int SelEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
  [[nodiscard]] bool HasSelection() const { return m_anchor != m_caret; }
  [[nodiscard]] std::u32string SelectedText() const { return Slice(SelStart(), SelEnd()); }

  // Replaces the whole text; the selection collapses at 0 and undo is
  // forgotten. Returns whether the text changed.
  bool Assign(std::u32string_view text);
  // Both ends are clamped to the text.
  void Select(int anchor, int caret);
  // Moves the caret; without `extend` the anchor follows it.
  void MoveCaret(int to, bool extend);

  // Puts `with` in place of the selection (at the caret when there is none)
  // and leaves the caret after it. Characters typed one after another make a
  // single undo step (`typing`). Returns whether the text changed; when it
  // did not, only the caret moved.
  bool ReplaceSelection(std::u32string_view with, bool typing = false);
  // Swaps the text and selection with those before the last change, so a
  // second undo redoes it. Returns whether the text changed.
  bool Undo();
  [[nodiscard]] bool CanUndo() const { return m_undo.has_value(); }

  // Word steps: word breaks come after spaces only.
  [[nodiscard]] int NextWordStart(int pos) const;
  [[nodiscard]] int PrevWordStart(int pos) const;
  // The word (or run of spaces) at `pos`, as [first, last).
  [[nodiscard]] std::pair<int, int> WordAt(int pos) const;

 private:
  // The last change, to be put back: what stood at `at` before it and how
  // long what stands there now is, and the selection before it.
  struct UndoStep {
    int at = 0;
    std::u32string text;
    int length = 0;
    int anchor = 0;
    int caret = 0;
  };

  [[nodiscard]] int Clamp(int pos) const;
  [[nodiscard]] bool IsSpaceAt(int pos) const;
  // The one place the characters change.
  void Change(int at, int removed, std::u32string_view with);

  GapText m_text;
  mutable std::string m_utf8;  // m_text encoded, when m_utf8Current
  mutable bool m_utf8Current = true;
  std::uint64_t m_revision = 0;
  TextChange m_lastChange;
  std::u32string m_lastRemoved;
  int m_anchor = 0;
  int m_caret = 0;
  std::optional<UndoStep> m_undo;
  // Where the caret stood after the last typed character, while typing goes on.
  std::optional<int> m_typingEnd;
};

}  // namespace mp
