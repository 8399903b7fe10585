// The edit box's description: its text, caret and selection, where the text
// line draws each character and in what font and colours, and the changes of
// them told as they happen.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/controls/edit.h"
#include "platform/controls/text_pieces.h"
#include "platform/graphics/font.h"
#include "platform/theme/edit_theme.h"
#include "platform/ui/form.h"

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

// A coordinate held far enough inside the range of int that moving it by
// the window's offsets cannot overflow.
int HeldInInt(long long v) {
  constexpr long long kFar = 1LL << 30;
  return static_cast<int>(std::clamp<long long>(v, -kFar, kFar));
}

// "R,G,B", each 0 to 255.
std::string RgbWords(TColor color) {
  const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
  return std::to_string(rgb & 0xFFU) + "," + std::to_string((rgb >> 8U) & 0xFFU) + "," +
         std::to_string((rgb >> 16U) & 0xFFU);
}

// Points with at most two decimals, trailing zeros dropped: "8.25", "9".
std::string PointWords(double points) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", points);
  std::string words = buffer;
  while (words.back() == '0') words.pop_back();
  if (words.back() == '.') words.pop_back();
  return words;
}

}  // namespace

TEditAccessible::TEditAccessible(TEdit& edit)
    : TControlAccessible(edit),
      m_edit(edit),
      m_toldRevision(edit.Buffer().Revision()),
      m_toldCaret(edit.Buffer().Caret()),
      m_toldSelection(edit.Buffer().HasSelection()
                          ? std::pair{edit.Buffer().SelStart(), edit.Buffer().SelEnd()}
                          : std::pair{0, 0}) {}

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
  SetSelection(start, end);
  // One edit, filtered as a middle click's paste is: one change told, at a
  // cost in the length of the text, whatever its length.
  Act([this, &with] { m_edit.PasteLine(std::u32string_view(with), true); });
  return true;
}

void TEditAccessible::Type(const std::u32string& text) {
  Act([this, &text] {
    for (char32_t ch : text) {
      // Control characters are keys of their own (Ctrl+A, Ctrl+V...), not text;
      // Backspace alone is typed, to delete the selection.
      if ((ch < U' ' && ch != U'\b') || ch == 0x7F) continue;
      m_edit.KeyPress(ch);
    }
  });
}

std::pair<int, int> TEditAccessible::TextRange(int offset, TextBoundary boundary,
                                               TextPiece piece) const {
  return TextPieceRange(m_edit.Buffer(), offset, boundary, piece);
}

TRect TEditAccessible::LineBox(long long fromX, long long toX) const {
  // As the edit box paints: its text area's left, less what it scrolled out.
  const long long shift = static_cast<long long>(m_edit.TextArea().Left) - m_edit.m_scrollX;
  const int top = m_edit.TextTop();
  return {HeldInInt(fromX + shift), top, HeldInInt(toX + shift),
          top + m_edit.Font().Face().ZeroHeight()};
}

TRect TEditAccessible::TextExtents(int start, int end) const {
  const TForm* form = m_edit.Form();
  if (form == nullptr) return {};
  const TextLine& line = m_edit.Line();
  const int length = m_edit.Buffer().Length();
  const int from = std::clamp(std::min(start, end), 0, length);
  const int to = std::clamp(std::max(start, end), 0, length);
  return form->ClientRectOf(m_edit, LineBox(line.StopX(from), line.StopX(to)));
}

int TEditAccessible::OffsetAtPoint(TPoint client) const {
  const TForm* form = m_edit.Form();
  if (form == nullptr) return -1;
  const TRect box = form->ClientRectOf(m_edit, m_edit.ClientRect());
  const TPoint local{HeldInInt(static_cast<long long>(client.X) - box.Left),
                     HeldInInt(static_cast<long long>(client.Y) - box.Top)};
  const TextLine& line = m_edit.Line();
  const TRect text = LineBox(0, line.StopX(m_edit.Buffer().Length()));
  if (!text.Intersect(m_edit.TextArea()).Contains(local)) return -1;
  return line.CharAt(m_edit.LineX(local.X));
}

std::vector<TextAttribute> TEditAccessible::TextAttributes() const {
  const TFont& font = m_edit.Font();
  // A negative height is the em in pixels; a positive one the whole cell,
  // near enough to it.
  const int em = font.Height() < 0 ? -font.Height() : font.Height() > 0 ? font.Height() : 11;
  const TForm* form = m_edit.Form();
  const int ppi = form != nullptr && form->PixelsPerInch() > 0 ? form->PixelsPerInch() : 96;
  const bool bold = (font.Style() & fsBold) != 0;
  return {
      {"family-name", font.Face().Family()},
      {"size", PointWords(em * 72.0 / ppi)},
      {"weight", bold ? "700" : "400"},
      {"style", (font.Style() & fsItalic) != 0 ? "italic" : "normal"},
      {"underline", (font.Style() & fsUnderline) != 0 ? "single" : "none"},
      {"strikethrough", (font.Style() & fsStrikeOut) != 0 ? "true" : "false"},
      {"fg-color", RgbWords(theme::EditTextColor(m_edit.Enabled()))},
      {"bg-color", RgbWords(m_edit.Color())},
      {"editable", TextEditable() ? "true" : "false"},
      {"direction", "ltr"},
      {"justification", "left"},
  };
}

void TEditAccessible::NoteChange(AccessibilityBridge& bridge) {
  // The edit box tells after each change of its text, so a change told is
  // the buffer's last one: what it took out, then what it put in. Changes
  // made while nobody listened are not told.
  const TextBuffer& buffer = m_edit.Buffer();
  if (buffer.Revision() == m_toldRevision + 1) {
    const TextChange& change = buffer.LastChange();
    if (change.removed > 0) {
      bridge.Announce(
          TextEvent(AccessibleEvent::Type::TextDeleted, *this, change.at, buffer.LastRemoved()));
    }
    if (change.inserted > 0) {
      bridge.Announce(TextEvent(AccessibleEvent::Type::TextInserted, *this, change.at,
                                buffer.Slice(change.at, change.at + change.inserted)));
    }
  }
  m_toldRevision = buffer.Revision();
  // The selection's change before the caret's, so that a listener hearing
  // the caret move knows what is selected; a selection gone is a change too.
  auto selection = Selection();
  if (selection.first == selection.second) selection = {0, 0};  // none, wherever the caret is
  if (selection != m_toldSelection) {
    m_toldSelection = selection;
    bridge.Announce(TextEvent(AccessibleEvent::Type::SelectionChanged, *this, 0, {}));
  }
  if (Caret() != m_toldCaret) {
    m_toldCaret = Caret();
    bridge.Announce(TextEvent(AccessibleEvent::Type::CaretMoved, *this, m_toldCaret, {}));
  }
}

std::string TEditAccessible::FallbackName() const {
  return m_edit.Text();
}

}  // namespace mp
