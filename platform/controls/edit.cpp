#include "platform/controls/edit.h"

#include <algorithm>
#include <string_view>

#include "platform/graphics/font.h"
#include "platform/graphics/painter.h"
#include "platform/graphics/utf8.h"
#include "platform/theme/edit_theme.h"

namespace mp {

namespace {

constexpr int kCaretBlinkMs = 530;  // each phase, shown or hidden
constexpr int kCaretIdleMs = 5000;  // then the caret stays shown and the timer stops
constexpr int kDesignedTextHeight = 13;
constexpr int kDesignedMargin = 2;  // between border and text at that height

// Only Unicode scalar values are inserted (a KeyPress handler may change the
// character to anything).
bool IsScalarValue(char32_t ch) {
  return ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
}

std::u32string Decode(std::string_view utf8) {
  const std::vector<char32_t> cps = DecodeUtf8(utf8);
  return {cps.begin(), cps.end()};
}

}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetColorValue(clWindow);
  TWinControl::SetBounds(0, 0, 121, 21);  // no text yet to keep in view
}

TEdit::~TEdit() = default;

// --- properties ---------------------------------------------------------------

std::string TEdit::Text() const {
  return m_buffer.Utf8();
}

void TEdit::SetText(const std::string& text) {
  std::u32string decoded = Decode(text);
  if (decoded == m_buffer.Text()) return;
  m_buffer.Assign(std::move(decoded));
  m_scrollX = 0;
  TextChanged();
}

void TEdit::SetColor(TColor color) {
  TWinControl::SetColor(color);
}

int TEdit::SelStart() const {
  return m_buffer.SelStart();
}
int TEdit::SelLength() const {
  return m_buffer.SelEnd() - m_buffer.SelStart();
}

void TEdit::SetSelStart(int start) {
  m_buffer.Select(start, start);
  SelectionChanged();
}

void TEdit::SetSelLength(int length) {
  const int start = m_buffer.SelStart();
  const long long end = static_cast<long long>(start) + length;
  m_buffer.Select(start, static_cast<int>(std::clamp<long long>(end, 0, m_buffer.Length())));
  SelectionChanged();
}

void TEdit::SelectAll() {
  m_buffer.Select(0, m_buffer.Length());
  SelectionChanged();
}

void TEdit::SetBounds(int left, int top, int width, int height) {
  TWinControl::SetBounds(left, top, width, height);
  ScrollToCaret();
}

// --- geometry -------------------------------------------------------------------

int TEdit::TextMargin() const {
  return std::max(kDesignedMargin,
                  Font().Face().ZeroHeight() * kDesignedMargin / kDesignedTextHeight);
}

TRect TEdit::TextArea() const {
  const int m = TextMargin();
  return {1 + m, 1, std::max(1 + m, Width() - 1 - m), std::max(1, Height() - 1)};
}

int TEdit::TextTop() const {
  return (Height() - Font().Face().ZeroHeight()) / 2;
}

const TEdit::Layout& TEdit::CurrentLayout() const {
  const FontFace& face = Font().Face();
  if (m_layout.face == &face && m_layout.version == m_version) return m_layout;
  const std::u32string& text = m_buffer.Text();
  const std::string& utf8 = m_buffer.Utf8();
  m_layout.face = &face;
  m_layout.version = m_version;
  m_layout.stops = face.CaretStops(utf8);
  if (m_layout.stops.size() != text.size() + 1) {
    // The face disagrees about the code points: measure them one by one.
    m_layout.stops.assign(1, 0);
    for (char32_t ch : text) {
      m_layout.stops.push_back(m_layout.stops.back() + face.TextWidth(EncodeUtf8(ch)));
    }
  }
  // Hit-testing searches the stops, so they must never go back.
  for (std::size_t i = 1; i < m_layout.stops.size(); ++i) {
    m_layout.stops[i] = std::max(m_layout.stops[i], m_layout.stops[i - 1]);
  }
  m_layout.bytes.assign(1, 0);
  for (char32_t ch : text) m_layout.bytes.push_back(m_layout.bytes.back() + EncodeUtf8(ch).size());
  return m_layout;
}

int TEdit::StopX(int index) const {
  const std::vector<int>& stops = CurrentLayout().stops;
  return stops[static_cast<std::size_t>(std::clamp(index, 0, m_buffer.Length()))];
}

int TEdit::IndexAt(int x) const {
  const std::vector<int>& stops = CurrentLayout().stops;
  const long long tx = static_cast<long long>(x) - TextArea().Left + m_scrollX;
  // The boundary nearest to the pointer.
  const auto it = std::lower_bound(stops.begin(), stops.end(), tx,
                                   [](int stop, long long v) { return stop < v; });
  if (it == stops.begin()) return 0;
  if (it == stops.end()) return m_buffer.Length();
  const auto i = static_cast<int>(it - stops.begin());
  return tx - *(it - 1) < *it - tx ? i - 1 : i;
}

int TEdit::CharAt(int x) const {
  const std::vector<int>& stops = CurrentLayout().stops;
  const long long tx = static_cast<long long>(x) - TextArea().Left + m_scrollX;
  // The character whose cell holds the pointer: the last boundary at or before it.
  const auto it = std::upper_bound(stops.begin(), stops.end(), tx,
                                   [](long long v, int stop) { return v < stop; });
  return std::max(0, static_cast<int>(it - stops.begin()) - 1);
}

void TEdit::ScrollToCaret() {
  const int width = TextArea().Width();
  const int caret = StopX(m_buffer.Caret());
  const int end = StopX(m_buffer.Length());
  // The caret's own pixel must show too, so the last usable x is width - 1.
  if (caret < m_scrollX) m_scrollX = caret;
  if (caret > m_scrollX + width - 1) m_scrollX = caret - (width - 1);
  // Never leave room on the right that text scrolled out on the left could fill.
  m_scrollX = std::clamp(m_scrollX, 0, std::max(0, end - (width - 1)));
}

TRect TEdit::CaretRect() const {
  const int x = TextArea().Left + StopX(m_buffer.Caret()) - m_scrollX;
  const int top = TextTop();
  return {x, top, x + 1, top + Font().Face().ZeroHeight()};
}

// --- edits ------------------------------------------------------------------------

void TEdit::TextChanged() {
  ++m_version;
  ScrollToCaret();
  Invalidate();
  if (OnChange) OnChange(this);
}

void TEdit::SelectionChanged() {
  ScrollToCaret();
  Invalidate();
}

void TEdit::ReplaceSelection(std::u32string_view with, bool typing) {
  if (m_buffer.ReplaceSelection(with, typing)) {
    TextChanged();
  } else {
    SelectionChanged();
  }
}

void TEdit::MoveCaret(int to, bool extend) {
  m_buffer.MoveCaret(to, extend);
  SelectionChanged();
}

void TEdit::DeleteBackward() {
  if (!UserCanEdit()) return;
  if (!m_buffer.HasSelection()) {
    const int caret = m_buffer.Caret();
    if (caret == 0) return;
    m_buffer.Select(caret - 1, caret);
  }
  ReplaceSelection({});
}

void TEdit::DeleteForward(bool toEnd) {
  if (!UserCanEdit()) return;
  if (!m_buffer.HasSelection()) {
    const int caret = m_buffer.Caret();
    if (caret == m_buffer.Length()) return;
    m_buffer.Select(caret, toEnd ? m_buffer.Length() : caret + 1);
  }
  ReplaceSelection({});
}

void TEdit::CopyToClipboard() const {
  if (!m_buffer.HasSelection()) return;
  SetClipboardText(EncodeUtf8(m_buffer.SelectedText()));
}

void TEdit::CutToClipboard() {
  if (!UserCanEdit() || !m_buffer.HasSelection()) return;
  CopyToClipboard();
  ReplaceSelection({});
}

void TEdit::PasteFromClipboard() {
  // Off a window there is no clipboard to paste from.
  if (!UserCanEdit() || Application() == nullptr) return;
  const std::string clip = ClipboardText();
  // A single line takes the clipboard's first line only.
  const std::string_view line = std::string_view(clip).substr(0, clip.find_first_of("\r\n"));
  ReplaceSelection(Decode(line));
}

void TEdit::UndoLast() {
  if (!UserCanEdit()) return;
  if (m_buffer.Undo()) {
    TextChanged();
  } else {
    SelectionChanged();
  }
}

// --- input --------------------------------------------------------------------------

void TEdit::KeyDown(Key& key, TShiftState shift) {
  NoteInput();
  if (key == Key::None || shift.Contains(ssAlt)) return;
  const bool ctrl = shift.Contains(ssCtrl);
  const bool extend = shift.Contains(ssShift);
  const int caret = m_buffer.Caret();
  const bool collapse = !ctrl && !extend && m_buffer.HasSelection();
  switch (key) {
    case Key::Left:
      if (collapse) {
        MoveCaret(m_buffer.SelStart(), false);
      } else {
        MoveCaret(ctrl ? m_buffer.PrevWordStart(caret) : caret - 1, extend);
      }
      break;
    case Key::Right:
      if (collapse) {
        MoveCaret(m_buffer.SelEnd(), false);
      } else {
        MoveCaret(ctrl ? m_buffer.NextWordStart(caret) : caret + 1, extend);
      }
      break;
    case Key::Home: MoveCaret(0, extend); break;
    case Key::End: MoveCaret(m_buffer.Length(), extend); break;
    case Key::Delete:
      // Shift+Delete cuts; Ctrl+Delete deletes to the end of the line.
      if (extend && !ctrl) {
        CutToClipboard();
      } else {
        DeleteForward(ctrl);
      }
      break;
    case Key::Insert:
      if (ctrl && !extend) CopyToClipboard();
      if (extend && !ctrl) PasteFromClipboard();
      break;
    default: return;
  }
  key = Key::None;
}

void TEdit::KeyPress(char32_t& ch) {
  NoteInput();
  switch (ch) {
    case 1: SelectAll(); return;            // Ctrl+A
    case 3: CopyToClipboard(); return;      // Ctrl+C
    case 8: DeleteBackward(); return;       // Backspace
    case 22: PasteFromClipboard(); return;  // Ctrl+V
    case 24: CutToClipboard(); return;      // Ctrl+X
    case 26: UndoLast(); return;            // Ctrl+Z
    default: break;
  }
  // Every other control character, Ctrl+Backspace's DEL included, types nothing.
  if (IsControlCharacter(ch) || !IsScalarValue(ch) || !UserCanEdit()) return;
  ReplaceSelection(std::u32string_view(&ch, 1), true);
}

void TEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    NoteInput();
    if (shift.Contains(ssDouble)) {
      // The word under the pointer: the character it is on, not the nearest boundary.
      const auto [first, last] = m_buffer.WordAt(CharAt(x));
      m_buffer.Select(first, last);
      m_selecting = false;
      SelectionChanged();
    } else {
      MoveCaret(IndexAt(x), shift.Contains(ssShift));
      m_selecting = true;
    }
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TEdit::MouseMove(TShiftState shift, int x, int y) {
  if (m_selecting) {
    NoteInput();
    MoveCaret(IndexAt(x), true);
  }
  TWinControl::MouseMove(shift, x, y);
}

void TEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) m_selecting = false;
  TWinControl::MouseUp(button, shift, x, y);
}

void TEdit::FocusChanged(bool focused, FocusReason reason) {
  if (focused) {
    const bool selectAll = reason == FocusReason::Keyboard || reason == FocusReason::Startup ||
                           reason == FocusReason::Program;
    if (m_autoSelect && selectAll) m_buffer.Select(0, m_buffer.Length());
    ScrollToCaret();
    StartCaret();
  } else {
    m_selecting = false;
    StopCaret();
  }
  TWinControl::FocusChanged(focused, reason);  // repaints: the selection shows only while focused
}

void TEdit::FontChanged() {
  m_layout.face = nullptr;
  ScrollToCaret();
  Invalidate();
}

// --- caret ------------------------------------------------------------------------------

void TEdit::NoteInput() {
  if (Focused()) StartCaret();
}

void TEdit::StartCaret() {
  m_caretOn = true;
  m_idleMs = 0;
  m_nextTickMs = kCaretBlinkMs;
  m_caretTimer.Start(m_nextTickMs);
  InvalidateRect(CaretRect());
}

void TEdit::StopCaret() {
  m_caretTimer.Stop();
  m_caretOn = false;
  InvalidateRect(CaretRect());
}

void TEdit::CaretTick() {
  if (!Focused()) {
    StopCaret();
    return;
  }
  m_idleMs += m_nextTickMs;
  if (m_idleMs >= kCaretIdleMs) {
    m_caretOn = true;  // idle: shown for good, and no timer keeps the window awake
  } else {
    m_caretOn = !m_caretOn;
    m_nextTickMs = std::min(kCaretBlinkMs, kCaretIdleMs - m_idleMs);
    m_caretTimer.Start(m_nextTickMs);
  }
  InvalidateRect(CaretRect());
}

// --- painting -------------------------------------------------------------------------------

void TEdit::Paint(Painter& painter) {
  const Layout& layout = CurrentLayout();
  const FontFace& face = Font().Face();
  const TRect area = TextArea();
  const bool focused = Focused();

  theme::EditLook look;
  look.bounds = ClientRect();
  look.color = Color();
  look.enabled = Enabled();
  look.hot = MouseInControl();
  look.focused = focused;
  look.textArea = area;
  look.face = &face;
  look.textTop = TextTop();
  look.lineHeight = face.ZeroHeight();

  // Only the characters that can show are drawn, one more on each side for
  // glyphs that reach past their cells.
  const std::vector<int>& stops = layout.stops;
  const auto n = static_cast<std::ptrdiff_t>(stops.size()) - 1;
  const auto firstIt = std::upper_bound(stops.begin(), stops.end(), m_scrollX);
  const std::ptrdiff_t first = std::max<std::ptrdiff_t>(0, (firstIt - stops.begin()) - 2);
  const auto lastIt = std::lower_bound(stops.begin(), stops.end(), m_scrollX + area.Width());
  const std::ptrdiff_t last = std::min<std::ptrdiff_t>(n, (lastIt - stops.begin()) + 1);
  if (last > first) {
    const std::size_t from = layout.bytes[static_cast<std::size_t>(first)];
    const std::size_t to = layout.bytes[static_cast<std::size_t>(last)];
    look.text = std::string_view(m_buffer.Utf8()).substr(from, to - from);
  }
  look.textX = area.Left + stops[static_cast<std::size_t>(first)] - m_scrollX;

  if (focused && m_buffer.HasSelection()) {
    look.selLeft = area.Left + StopX(m_buffer.SelStart()) - m_scrollX;
    look.selRight = area.Left + StopX(m_buffer.SelEnd()) - m_scrollX;
  }
  look.caretShown = focused && m_caretOn;
  look.caretX = CaretRect().Left;
  theme::DrawEdit(painter, look);
}

}  // namespace mp
