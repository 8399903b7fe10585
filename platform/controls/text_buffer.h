// TextBuffer: the text of a single-line edit box with its selection and one
// level of undo, counted in code points. It knows nothing of keys, pixels or
// events; TEdit turns input into these operations.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace mp {

// C0 and C1 control characters and DEL: typed, they insert nothing.
constexpr bool IsControlCharacter(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

class TextBuffer {
 public:
  [[nodiscard]] const std::u32string& Text() const { return m_text; }
  [[nodiscard]] const std::string& Utf8() const { return m_utf8; }
  [[nodiscard]] int Length() const { return static_cast<int>(m_text.size()); }

  // The selection runs from the anchor to the caret (the end that moves).
  [[nodiscard]] int Anchor() const { return m_anchor; }
  [[nodiscard]] int Caret() const { return m_caret; }
  [[nodiscard]] int SelStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
  [[nodiscard]] int SelEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
  [[nodiscard]] bool HasSelection() const { return m_anchor != m_caret; }
  [[nodiscard]] std::u32string SelectedText() const;

  // Replaces the whole text; the selection collapses at 0 and undo is
  // forgotten. Returns whether the text changed.
  bool Assign(std::u32string text);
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
  struct State {
    std::u32string text;
    int anchor = 0;
    int caret = 0;
  };

  [[nodiscard]] int Clamp(int pos) const;
  [[nodiscard]] bool IsSpaceAt(int pos) const;
  void SetText(std::u32string text);

  std::u32string m_text;
  std::string m_utf8;  // m_text encoded, kept in step with it
  int m_anchor = 0;
  int m_caret = 0;
  std::optional<State> m_undo;
  // Where the caret stood after the last typed character, while typing goes on.
  std::optional<int> m_typingEnd;
};

}  // namespace mp
