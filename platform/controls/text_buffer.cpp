#include "platform/controls/text_buffer.h"

#include <algorithm>

#include "platform/graphics/utf8.h"

namespace mp {

namespace {
bool IsWordSpace(char32_t ch) {
  return ch == U' ' || ch == U'\t';
}
}  // namespace

std::u32string TextBuffer::SelectedText() const {
  return m_text.substr(static_cast<std::size_t>(SelStart()),
                       static_cast<std::size_t>(SelEnd() - SelStart()));
}

int TextBuffer::Clamp(int pos) const {
  return std::clamp(pos, 0, Length());
}

bool TextBuffer::IsSpaceAt(int pos) const {
  return IsWordSpace(m_text[static_cast<std::size_t>(pos)]);
}

void TextBuffer::SetText(std::u32string text) {
  m_text = std::move(text);
  m_utf8 = EncodeUtf8(m_text);
}

bool TextBuffer::Assign(std::u32string text) {
  m_undo.reset();
  m_typingEnd.reset();
  m_anchor = m_caret = 0;
  if (text == m_text) return false;
  SetText(std::move(text));
  return true;
}

void TextBuffer::Select(int anchor, int caret) {
  m_typingEnd.reset();
  m_anchor = Clamp(anchor);
  m_caret = Clamp(caret);
}

void TextBuffer::MoveCaret(int to, bool extend) {
  Select(extend ? m_anchor : to, to);
}

bool TextBuffer::ReplaceSelection(std::u32string_view with, bool typing) {
  const auto start = static_cast<std::size_t>(SelStart());
  const auto end = static_cast<std::size_t>(SelEnd());
  const int after = SelStart() + static_cast<int>(with.size());
  const bool same = std::u32string_view(m_text).substr(start, end - start) == with;
  if (!same) {
    const bool continuesTyping = typing && !HasSelection() && m_typingEnd == m_caret;
    if (!continuesTyping) m_undo = State{m_text, m_anchor, m_caret};
    std::u32string text = m_text;
    text.replace(start, end - start, with);
    SetText(std::move(text));
  }
  m_anchor = m_caret = after;
  m_typingEnd.reset();
  if (typing && !same) m_typingEnd = after;
  return !same;
}

bool TextBuffer::Undo() {
  m_typingEnd.reset();
  if (!m_undo) return false;
  State current{m_text, m_anchor, m_caret};
  const bool changed = m_undo->text != m_text;
  SetText(std::move(m_undo->text));
  m_anchor = Clamp(m_undo->anchor);
  m_caret = Clamp(m_undo->caret);
  m_undo = std::move(current);
  return changed;
}

int TextBuffer::NextWordStart(int pos) const {
  int i = Clamp(pos);
  while (i < Length() && !IsSpaceAt(i)) ++i;
  while (i < Length() && IsSpaceAt(i)) ++i;
  return i;
}

int TextBuffer::PrevWordStart(int pos) const {
  int i = Clamp(pos);
  while (i > 0 && IsSpaceAt(i - 1)) --i;
  while (i > 0 && !IsSpaceAt(i - 1)) --i;
  return i;
}

std::pair<int, int> TextBuffer::WordAt(int pos) const {
  if (Length() == 0) return {0, 0};
  // At the very end the word is the one the caret follows.
  const int at = std::min(Clamp(pos), Length() - 1);
  const bool space = IsSpaceAt(at);
  int first = at;
  int last = at + 1;
  while (first > 0 && IsSpaceAt(first - 1) == space) --first;
  while (last < Length() && IsSpaceAt(last) == space) ++last;
  return {first, last};
}

}  // namespace mp
