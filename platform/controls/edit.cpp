/*
 * Turns keys, characters, mouse presses and focus changes into edits of the text buffer, then
 * shows and reports the result. Changes to the text go through ReplaceSelection, UndoLast or
 * SetText and end in TextChanged; changes of caret or selection alone mostly end in
 * SelectionChanged, which does the same except for raising OnChange. User commands check
 * UserCanEdit before they touch the buffer, because ReplaceSelection and PasteLine do not. Text
 * positions are pixels from the start of the text: drawing subtracts m_scrollX and LineX adds it
 * back for the mouse.
 */
#include "platform/controls/edit.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/characters.h"
#include "platform/graphics/font.h"
#include "platform/graphics/painter.h"
#include "platform/graphics/utf8.h"
#include "platform/theme/edit_theme.h"

namespace mp {

namespace {

constexpr int kDesignedTextHeight = 13;
constexpr int kDesignedMargin = 2;  // between border and text at that height

// Only Unicode scalar values are inserted (a KeyPress handler may change the
// character to anything).
bool IsScalarValue(char32_t ch) {
  // Surrogates (D800 to DFFF) are left out because UTF-8 has no encoding for them, and the text is
  // handed out as UTF-8.
  return ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
}

std::u32string Decode(std::string_view utf8) {
  std::u32string text;
  // Valid UTF-8 has at least one byte per code point, so the byte count is enough room and the
  // string never regrows.
  text.reserve(utf8.size());
  ForEachCodePoint(utf8, [&text](char32_t code) { text += code; });
  return text;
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
  const std::u32string decoded = Decode(text);
  // Setting the same text keeps the caret, the scroll and the undo step, and raises nothing. An
  // OnChange handler that writes the current text back therefore ends here instead of recursing.
  if (m_buffer.Holds(decoded)) return;
  m_buffer.Assign(decoded);
  m_scrollX = 0;
  TextChanged();
}

int TEdit::SelStart() const {
  return m_buffer.SelStart();
}
int TEdit::SelLength() const {
  return m_buffer.SelEnd() - m_buffer.SelStart();
}

void TEdit::SetSelStart(int start) {
  // Drops any selection, so a caller that wants a range sets the start first and the length after
  // it.
  m_buffer.Select(start, start);
  SelectionChanged();
}

void TEdit::SetSelLength(int length) {
  const int start = m_buffer.SelStart();
  // The sum is taken in long long so that a huge length cannot overflow. In a text of 10 with
  // start 3, the largest int gives end 10; a length of -9 gives end 0.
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
  // A new width changes how much text fits, so the old scroll may hide the caret or leave a gap on
  // the right.
  ScrollToCaret();
}

// --- geometry -------------------------------------------------------------------

int TEdit::TextMargin() const {
  // Integer division rounds down: a zero height of 19 still gives 2, 20 gives 3 and 26 gives 4.
  return std::max(kDesignedMargin,
                  Font().Face().ZeroHeight() * kDesignedMargin / kDesignedTextHeight);
}

TRect TEdit::TextArea() const {
  const int m = TextMargin();
  // The 1 on each side is the border. At width 121 and margin 2 the area runs from 3 to 118, 115
  // wide. The max calls keep the right and bottom from crossing the left and top in a tiny
  // control.
  return {1 + m, 1, std::max(1 + m, Width() - 1 - m), std::max(1, Height() - 1)};
}

int TEdit::TextTop() const {
  return (Height() - Font().Face().ZeroHeight()) / 2;
}

const TextLine& TEdit::Line() const {
  // Measured on every request, so no edit has to ask for a new layout. The reference returned is
  // to the one shared m_line, which is mutable because const methods such as CaretRect need it.
  m_line.Measure(Font().Face(), m_buffer);
  return m_line;
}

long long TEdit::LineX(int x) const {
  // With the text area at 3 and 40 pixels scrolled out, x 10 in the control is 47 along the text.
  // Widening first keeps an extreme x from overflowing.
  return static_cast<long long>(x) - TextArea().Left + m_scrollX;
}

void TEdit::ScrollToCaret() {
  const int width = TextArea().Width();
  const TextLine& line = Line();
  const int caret = line.StopX(m_buffer.Caret());
  // The end limits the scroll in the last step: text 150 wide in an area of 115 scrolls at most
  // 36, and text that fits goes back to 0.
  const int end = line.StopX(m_buffer.Length());
  // The caret's own pixel must show too, so the last usable x is width - 1.
  if (caret < m_scrollX) m_scrollX = caret;
  // In an area 115 wide, a caret at 200 gives scroll 86, which draws it at 114, the last pixel.
  if (caret > m_scrollX + width - 1) m_scrollX = caret - (width - 1);
  // Never leave room on the right that text scrolled out on the left could fill.
  m_scrollX = std::clamp(m_scrollX, 0, std::max(0, end - (width - 1)));
}

TRect TEdit::CaretRect() const {
  const int x = TextArea().Left + Line().StopX(m_buffer.Caret()) - m_scrollX;
  const int top = TextTop();
  return {x, top, x + 1, top + Font().Face().ZeroHeight()};
}

// --- edits ------------------------------------------------------------------------

void TEdit::TextChanged() {
  // The announcement has to come before OnChange. NoteChange tells a text change only when the
  // buffer is exactly one revision past the last told, and a handler may edit the text again.
  ScrollToCaret();
  Invalidate();
  AnnounceChange();
  if (OnChange) OnChange(this);
}

void TEdit::SelectionChanged() {
  ScrollToCaret();
  Invalidate();
  AnnounceChange();
}

void TEdit::AnnounceChange() {
  // Leaves before asking for the description when nobody listens. A subclass whose description is
  // not a TEditAccessible announces nothing here.
  AccessibilityBridge* bridge = ListeningBridge();
  if (bridge == nullptr) return;
  if (auto* described = dynamic_cast<TEditAccessible*>(&Accessible()))
    described->NoteChange(*bridge);
}

void TEdit::ReplaceSelection(std::u32string_view with, bool typing) {
  // The buffer's answer decides whether OnChange is raised. Even with the text unchanged the
  // selection may have moved, so the other branch still scrolls and repaints.
  if (m_buffer.ReplaceSelection(with, typing)) {
    TextChanged();
  } else {
    SelectionChanged();
  }
}

void TEdit::MoveCaret(int to, bool extend) {
  // Callers pass targets without limiting them (Left at the start asks for -1), so the positions
  // before and after are compared to learn whether anything moved.
  const int anchor = m_buffer.Anchor();
  const int caret = m_buffer.Caret();
  m_buffer.MoveCaret(to, extend);
  // Only the user moves the caret; a selection of theirs that changed is offered.
  if (extend && (anchor != m_buffer.Anchor() || caret != m_buffer.Caret())) OfferPrimary();
  SelectionChanged();
}

void TEdit::OfferPrimary() const {
  // An empty selection leaves the primary selection as it was, so collapsing one does not take it
  // away.
  if (m_buffer.HasSelection()) {
    SetClipboardText(EncodeUtf8(m_buffer.SelectedText()), Selection::Primary);
  }
}

void TEdit::DeleteBackward(bool word) {
  if (!UserCanEdit()) return;
  // Without a selection the doomed characters are selected first, so both cases share one edit:
  // with the caret at 5, a plain Backspace selects 4 to 5. An existing selection makes `word`
  // irrelevant.
  if (!m_buffer.HasSelection()) {
    const int caret = m_buffer.Caret();
    if (caret == 0) return;
    m_buffer.Select(word ? m_buffer.PrevWordStart(caret) : caret - 1, caret);
  }
  ReplaceSelection({});
}

void TEdit::DeleteForward(bool word) {
  if (!UserCanEdit()) return;
  if (!m_buffer.HasSelection()) {
    const int caret = m_buffer.Caret();
    if (caret == m_buffer.Length()) return;
    m_buffer.Select(caret, word ? m_buffer.NextWordStart(caret) : caret + 1);
  }
  ReplaceSelection({});
}

void TEdit::CopyToClipboard() const {
  if (!m_buffer.HasSelection()) return;
  SetClipboardText(EncodeUtf8(m_buffer.SelectedText()));
}

void TEdit::CutToClipboard() {
  if (!UserCanEdit() || !m_buffer.HasSelection()) return;
  // Copied first, since the next step removes the selected text.
  CopyToClipboard();
  ReplaceSelection({});
}

void TEdit::PasteFromClipboard() {
  // Off a window there is no clipboard to paste from.
  if (!UserCanEdit() || Application() == nullptr) return;
  // No text is not the empty text: the selection stays.
  if (const std::optional<std::string> text = ClipboardText()) PasteLine(*text, false);
}

void TEdit::PastePrimaryAt(int x) {
  if (!UserCanEdit() || Application() == nullptr) return;
  const std::optional<std::string> text = ClipboardText(Selection::Primary);
  if (!text) return;  // nothing to paste: the caret and the selection stay
  // Moving the caret first drops the old selection, so the paste goes in at the click instead of
  // replacing what was selected.
  m_buffer.MoveCaret(Line().IndexAt(LineX(x)), false);
  PasteLine(*text, true);
}

void TEdit::PasteLine(const std::string& text, bool filtered) {
  // Only the first line is decoded (found in one pass: find_first_of looks
  // each character up in its set).
  const auto lineEnd =
      std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
  // Searching bytes is enough: in UTF-8 the bytes of CR and LF never occur inside a longer
  // character, so the cut cannot split one.
  PasteLine(Decode(std::string_view(text.data(), static_cast<std::size_t>(lineEnd - text.begin()))),
            filtered);
}

void TEdit::PasteLine(std::u32string_view text, bool filtered) {
  // A single line takes the text's first line only.
  const auto lineEnd =
      std::find_if(text.begin(), text.end(), [](char32_t c) { return c == U'\r' || c == U'\n'; });
  std::u32string line(text.begin(), lineEnd);
  if (filtered) {
    // remove_if moves the accepted characters to the front and returns their end. If only digits
    // are accepted, "1a2" beeps and pastes "12", while "ab" beeps and changes nothing.
    const auto refused = std::remove_if(line.begin(), line.end(),
                                        [this](char32_t ch) { return !AcceptsPasted(ch); });
    // What the field would refuse typed it refuses pasted, with one beep;
    // a text refused whole leaves the selection as it was.
    if (refused != line.end()) Beep();
    // An empty first line is not a refusal: it goes on and replaces the selection with nothing.
    if (refused == line.begin() && !line.empty()) return;
    line.erase(refused, line.end());
  }
  ReplaceSelection(line);
}

void TEdit::DeleteSelection() {
  if (!UserCanEdit() || !m_buffer.HasSelection()) return;
  ReplaceSelection({});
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

void TEdit::NoteInput() {
  // Without focus a restart would show the caret and run the timer until the next tick stopped it.
  if (Focused()) m_caret.Restart();
}

void TEdit::KeyDown(Key& key, TShiftState shift) {
  NoteInput();
  if (key == Key::None || shift.Contains(ssAlt)) return;
  const bool ctrl = shift.Contains(ssCtrl);
  const bool extend = shift.Contains(ssShift);
  const int caret = m_buffer.Caret();
  // A plain arrow with a selection goes to its edge instead of one step on: with 2 to 6 selected,
  // Left goes to 2 and Right to 6.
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
      // Shift+Delete cuts; Ctrl+Delete deletes to the start of the next word.
      if (extend && !ctrl) {
        CutToClipboard();
      } else {
        DeleteForward(ctrl);
      }
      break;
    case Key::Backspace:
      // Backspace alone comes as its character; with Ctrl it deletes back to
      // the word's start (its character, DEL, then types nothing).
      if (!ctrl) return;
      DeleteBackward(true);
      break;
    case Key::Insert:
      // The two conditions exclude each other. Insert alone or with both modifiers does nothing,
      // yet still counts as handled.
      if (ctrl && !extend) CopyToClipboard();
      if (extend && !ctrl) PasteFromClipboard();
      break;
    case Key::Apps: OpenContextMenu(std::nullopt); break;
    case Key::F10:
      if (!extend || ctrl) return;
      OpenContextMenu(std::nullopt);  // Shift+F10
      break;
    default: return;
  }
  // Reached only through break, and marks the key as used. The cases that return leave it as it
  // came.
  key = Key::None;
}

void TEdit::KeyPress(char32_t& ch) {
  NoteInput();
  switch (ch) {
    case CtrlChar('A'):
      SelectAll();
      // SelectAll serves the program too and offers nothing, so the user's Ctrl+A makes the offer
      // itself.
      OfferPrimary();
      return;
    case CtrlChar('C'): CopyToClipboard(); return;
    case U'\b': DeleteBackward(false); return;  // Backspace
    case CtrlChar('V'): PasteFromClipboard(); return;
    case CtrlChar('X'): CutToClipboard(); return;
    case CtrlChar('Z'): UndoLast(); return;
    default: break;
  }
  // Every other control character, Ctrl+Backspace's DEL included, types nothing.
  if (IsControlCharacter(ch) || !IsScalarValue(ch) || !UserCanEdit()) return;
  // The typing flag sets this apart from pastes and deletions, so that characters typed in a row
  // can undo together.
  ReplaceSelection(std::u32string_view(&ch, 1), true);
}

CursorShape TEdit::CursorAt(int /*x*/, int /*y*/) const {
  return CursorShape::IBeam;
}

void TEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    NoteInput();
    // Double and triple clicks clear m_selecting, or the next small movement would cut the
    // selection back to the pointer's position.
    if (shift.Contains(ssTriple)) {
      m_buffer.Select(0, m_buffer.Length());
      m_selecting = false;
      OfferPrimary();
      SelectionChanged();
    } else if (shift.Contains(ssDouble)) {
      // The word under the pointer: the character it is on, not the nearest boundary.
      const auto [first, last] = m_buffer.WordAt(Line().CharAt(LineX(x)));
      m_buffer.Select(first, last);
      m_selecting = false;
      OfferPrimary();
      SelectionChanged();
    } else {
      MoveCaret(Line().IndexAt(LineX(x)), shift.Contains(ssShift));
      m_selecting = true;
    }
  } else if (button == mbMiddle) {
    NoteInput();
    PastePrimaryAt(x);
  } else if (button == mbRight) {
    NoteInput();
    OpenContextMenu(TPoint{x, y});
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TEdit::MouseMove(TShiftState shift, int x, int y) {
  if (m_selecting) {
    NoteInput();
    // Extends from the anchor the press set; a drag step that changes the selection offers it as
    // primary through MoveCaret.
    MoveCaret(Line().IndexAt(LineX(x)), true);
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
    // Goes to the buffer directly, so the scroll and the announcement below happen once, after the
    // selection is final.
    if (m_autoSelect && selectAll) m_buffer.Select(0, m_buffer.Length());
    ScrollToCaret();
    m_caret.Restart();
    AnnounceChange();  // the selection, after the focus it follows
  } else {
    // Otherwise mouse moves after the focus left would go on extending the selection.
    m_selecting = false;
    m_caret.Stop();
  }
  TWinControl::FocusChanged(focused, reason);  // repaints: the selection shows only while focused
}

void TEdit::FontChanged() {
  // Has to precede ScrollToCaret, which reads the character positions again.
  m_line.Forget();
  ScrollToCaret();
  Invalidate();
}

// --- painting -------------------------------------------------------------------------------

void TEdit::Paint(Painter& painter) {
  const TextLine& line = Line();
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

  // Only the characters in view are encoded, however long the text. A span starting at 36 with
  // scroll 40 and the area at 3 is drawn from -1, so its first character shows in part.
  const TextLine::Span shown = line.Visible(m_scrollX, m_scrollX + area.Width());
  const std::string shownText = EncodeUtf8(m_buffer.Slice(shown.first, shown.last));
  look.text = shownText;
  look.textX = area.Left + shown.x - m_scrollX;

  if (focused && m_buffer.HasSelection()) {
    // These edges are not limited to the text area: a selection from 0 with scroll 40 and the area
    // at 3 starts at -37.
    look.selLeft = area.Left + line.StopX(m_buffer.SelStart()) - m_scrollX;
    look.selRight = area.Left + line.StopX(m_buffer.SelEnd()) - m_scrollX;
  }
  // The blink may learn of lost focus only at its next tick, so focus is checked here as well.
  look.caretShown = focused && m_caret.Shown();
  look.caretX = CaretRect().Left;
  theme::DrawEdit(painter, look);
}

std::unique_ptr<TControlAccessible> TEdit::CreateAccessible() {
  // The description holds a reference to this box and must not outlive it. It notes the buffer's
  // revision when made, so earlier changes are not announced.
  return std::make_unique<TEditAccessible>(*this);
}

}  // namespace mp
