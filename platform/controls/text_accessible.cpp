// The edit boxes' and the spin field's descriptions: their text, caret and
// selection, and the changes of them told as they happen.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "platform/controls/accessibles.h"
#include "platform/controls/edit.h"
#include "platform/controls/spin_edit.h"

namespace mp {

namespace {

AccessibleEvent TextEvent(AccessibleEvent::Type type, AccessibleNode& node, int offset,
                          std::u32string text) {
  AccessibleEvent event;
  event.type = type;
  event.node = &node;
  event.offset = offset;
  event.length = static_cast<int>(text.size());
  event.text = std::move(text);
  return event;
}

std::u32string WholeText(const TextBuffer& buffer) {
  return buffer.Slice(0, buffer.Length());
}

}  // namespace

// The told text and caret start as the box's present ones, so the first NoteChange announces only
// what changed after this object was made.
TEditAccessible::TEditAccessible(TEdit& edit)
    : TControlAccessible(edit),
      m_edit(edit),
      m_toldText(WholeText(edit.Buffer())),
      m_toldCaret(edit.Buffer().Caret()) {}

unsigned TEditAccessible::States() const {
  const unsigned states = TControlAccessible::States() | kStateSingleLine;
  return TextEditable() ? states | kStateEditable : states;
}

std::u32string TEditAccessible::Text() const {
  return WholeText(m_edit.Buffer());
}

int TEditAccessible::Caret() const {
  return m_edit.Buffer().Caret();
}

std::pair<int, int> TEditAccessible::Selection() const {
  return {m_edit.Buffer().SelStart(), m_edit.Buffer().SelEnd()};
}

// Accepts the ends in either order and beyond the text: (9, 2) on a five-character text selects
// [2, 5).
bool TEditAccessible::SetSelection(int start, int end) {
  const int length = m_edit.Buffer().Length();
  const int from = std::clamp(std::min(start, end), 0, length);
  const int to = std::clamp(std::max(start, end), 0, length);
  Act([this, from, to] {
    m_edit.SetSelStart(from);
    m_edit.SetSelLength(to - from);
  });
  return true;
}

bool TEditAccessible::TextEditable() const {
  return m_edit.Enabled() && m_edit.UserCanEdit();
}

bool TEditAccessible::ReplaceText(int start, int end, const std::u32string& with) {
  if (!TextEditable()) return false;
  // The paste goes in place of the selection, so the range must be selected first; equal ends make
  // it a plain insertion.
  SetSelection(start, end);
  // One edit, filtered as a middle click's paste is: one change told, at a
  // cost in the length of the text, whatever its length.
  Act([this, &with] { m_edit.PasteLine(std::u32string_view(with), true); });
  return true;
}

void TEditAccessible::Type(const std::u32string& text) {
  Act([this, &text] {
    // Each character is a copy because KeyPress takes it by reference. That call is virtual, so a
    // spin field's own override handles the character.
    for (char32_t ch : text) {
      // Control characters are keys of their own (Ctrl+A, Ctrl+V...), not text;
      // Backspace alone is typed, to delete the selection.
      if ((ch < U' ' && ch != U'\b') || ch == 0x7F) continue;
      m_edit.KeyPress(ch);
    }
  });
}

// Finds the change by stripping the longest common head, then the longest common tail. Told
// "12345" and now "12945" give head 2 and tail 2, so "3" is announced as deleted at 2 and "9" as
// inserted at 2. The deletion goes first, so a listener applying the events in order can use the
// same offset for both.
void TEditAccessible::NoteChange(AccessibilityBridge& bridge) {
  const std::u32string text = Text();
  if (text != m_toldText) {
    const std::size_t shorter = std::min(text.size(), m_toldText.size());
    std::size_t head = 0;
    while (head < shorter && text[head] == m_toldText[head]) ++head;
    std::size_t tail = 0;
    // The tail may not reach into the head. From "aa" to "aaa" the head is 2, so the tail stays 0
    // and one "a" is told at 2; unbounded, the tail would also count 2 and the insertion would go
    // untold.
    while (tail < shorter - head &&
           text[text.size() - 1 - tail] == m_toldText[m_toldText.size() - 1 - tail]) {
      ++tail;
    }
    const auto at = static_cast<int>(head);
    if (m_toldText.size() > head + tail) {
      bridge.Announce(TextEvent(AccessibleEvent::Type::TextDeleted, *this, at,
                                m_toldText.substr(head, m_toldText.size() - head - tail)));
    }
    if (text.size() > head + tail) {
      bridge.Announce(TextEvent(AccessibleEvent::Type::TextInserted, *this, at,
                                text.substr(head, text.size() - head - tail)));
    }
    m_toldText = text;
  }
  // Told after the text events, so the offset counts in the text the listener already has.
  if (Caret() != m_toldCaret) {
    m_toldCaret = Caret();
    bridge.Announce(TextEvent(AccessibleEvent::Type::CaretMoved, *this, m_toldCaret, {}));
  }
}

std::string TEditAccessible::FallbackName() const {
  return m_edit.Text();
}

TSpinEditAccessible::TSpinEditAccessible(TSpinEdit& spin)
    : TEditAccessible(spin), m_spin(spin), m_toldValue(static_cast<double>(spin.Value())) {}

std::optional<AccessibleValue> TSpinEditAccessible::Value() const {
  // Without limits the field holds any 32-bit number.
  const bool limited = m_spin.MinValue() < m_spin.MaxValue();
  return AccessibleValue{.current = static_cast<double>(m_spin.Value()),
                         .minimum = static_cast<double>(limited ? m_spin.MinValue() : INT32_MIN),
                         .maximum = static_cast<double>(limited ? m_spin.MaxValue() : INT32_MAX),
                         .step = static_cast<double>(m_spin.Increment())};
}

bool TSpinEditAccessible::SetValue(double value) {
  // NaN would pass through both the rounding and the clamp, and its cast to an integer is
  // undefined.
  if (std::isnan(value) || !TextEditable()) return false;
  // Halves round away from zero, 2.5 to 3 and -2.5 to -3, and infinities clamp to the ends of the
  // 32-bit range, so the cast below fits.
  const double whole =
      std::clamp(std::round(value), static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
  const std::string digits = std::to_string(static_cast<long long>(whole));
  Act([this] { m_spin.SelectAll(); });
  std::u32string typed(digits.begin(), digits.end());
  Type(typed);
  return true;
}

// Text and caret events come before ValueChanged. Going from "12" to "012" changes the text but
// not the number, so no ValueChanged follows.
void TSpinEditAccessible::NoteChange(AccessibilityBridge& bridge) {
  TEditAccessible::NoteChange(bridge);
  const auto value = static_cast<double>(m_spin.Value());
  if (value == m_toldValue) return;
  m_toldValue = value;
  AccessibleEvent event;
  event.type = AccessibleEvent::Type::ValueChanged;
  event.node = this;
  bridge.Announce(event);
}

}  // namespace mp
