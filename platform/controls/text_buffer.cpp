/*
 * Edits a line of text while keeping its selection, its single undo step and its UTF-8 form in
 * agreement. Assign, ReplaceSelection and Undo settle the undo state and the selection themselves
 * and leave the characters to Change, which records what was replaced, drops the cached UTF-8 and
 * raises the revision. Readers such as TextLine compare revisions to learn whether their measures
 * are stale.
 */
#include "platform/controls/text_buffer.h"

#include <algorithm>

#include "platform/graphics/utf8.h"

namespace mp {

std::u32string TextBuffer::Slice(int from, int to) const {
  const int first = Clamp(from);
  const int last = std::max(first, Clamp(to));
  return m_text.Slice(static_cast<std::size_t>(first), static_cast<std::size_t>(last));
}

const std::string& TextBuffer::Utf8() const {
  if (!m_utf8Current) {
    m_utf8 = EncodeUtf8(m_text.Front());
    m_utf8 += EncodeUtf8(m_text.Back());
    m_utf8Current = true;
  }
  return m_utf8;
}

int TextBuffer::Clamp(int pos) const {
  return std::clamp(pos, 0, Length());
}

bool TextBuffer::IsSpaceAt(int pos) const {
  return IsWordSpace(At(pos));
}

// The range must already lie within the text. The removed characters are copied before Replace
// overwrites them. One call raises the revision by exactly one, which lets TextLine, when one
// revision behind, remeasure from m_lastChange alone.
void TextBuffer::Change(int at, int removed, std::u32string_view with) {
  m_lastRemoved = Slice(at, at + removed);
  m_text.Replace(static_cast<std::size_t>(at), static_cast<std::size_t>(removed), with);
  m_utf8.clear();
  m_utf8Current = false;
  ++m_revision;
  m_lastChange = {at, removed, static_cast<int>(with.size())};
}

bool TextBuffer::Assign(std::u32string_view text) {
  m_undo.reset();
  m_typingEnd.reset();
  m_anchor = m_caret = 0;
  // Equal text keeps its revision, though the selection and undo are already reset.
  if (Holds(text)) return false;
  Change(0, Length(), text);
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
  const int start = SelStart();
  const int end = SelEnd();
  const int after = start + static_cast<int>(with.size());
  const bool same = end - start == static_cast<int>(with.size()) && Slice(start, end) == with;
  if (!same) {
    // Typing "a", "b", "c" into an empty text makes one step of length 3. Select clears
    // m_typingEnd, so typing after a caret move starts a new step.
    const bool continuesTyping = typing && !HasSelection() && m_typingEnd == m_caret;
    if (continuesTyping && m_undo) {
      m_undo->length += static_cast<int>(with.size());
    } else {
      // Must be taken before Change and before the caret moves, as it stores the old text and
      // selection.
      m_undo = UndoStep{start, Slice(start, end), static_cast<int>(with.size()), m_anchor, m_caret};
    }
    Change(start, end - start, with);
  }
  m_anchor = m_caret = after;
  m_typingEnd.reset();
  if (typing && !same) m_typingEnd = after;
  return !same;
}

// After "abc" is typed into an empty text, the step is at 0 with no text and length 3. Undo
// removes "abc" and leaves a step holding "abc" with length 0, which the next Undo puts back.
bool TextBuffer::Undo() {
  m_typingEnd.reset();
  if (!m_undo) return false;
  UndoStep& step = *m_undo;
  std::u32string current = Slice(step.at, step.at + step.length);
  const bool changed = current != step.text;
  if (changed) Change(step.at, step.length, step.text);
  // What undo took out is what a second undo puts back.
  step.length = static_cast<int>(step.text.size());
  step.text = std::move(current);
  std::swap(step.anchor, m_anchor);
  std::swap(step.caret, m_caret);
  m_anchor = Clamp(m_anchor);
  m_caret = Clamp(m_caret);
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

// In "ab cd", position 2 gives the space [2, 3) and position 5 gives [3, 5).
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
