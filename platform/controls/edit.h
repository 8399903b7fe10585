// TEdit: a single-line edit box. The text and its selection live in a
// TextBuffer, where its characters stand in the font in a TextLine, and the
// caret's blink in a CaretBlink; this class turns keys, characters and the
// mouse into edits, keeps the caret in view, and hands its look to the theme.
//
// Choices a user meets:
// - SetText puts the caret at the start with nothing selected and forgets
//   the undo step; edits by the user can be undone (one level, Ctrl+Z again
//   redoes), and characters typed in a row undo together.
// - Focus by the keyboard, at start-up or by the program selects all
//   (AutoSelect); focus by a click or by the window's reactivation keeps the
//   caret where the click or the last visit left it.
// - Color (clWindow by default) fills the background, behind the text too;
//   the text keeps clWindowText whatever the Color.
// - A double click selects the word under the pointer, a triple click the
//   whole text.
// - Ctrl+Backspace deletes back to the start of the word before the caret,
//   Ctrl+Delete on to the start of the next word (what Ctrl+Shift+Left and
//   Ctrl+Shift+Right would select); with a selection both delete it.
// - What the user selects (with the mouse, Shift and the arrows, a double
//   or triple click or Ctrl+A) becomes the desktop's primary selection; a
//   selection the program makes (all the text on focus by Tab) does not. A
//   middle click pastes the primary selection where it lands, selecting
//   nothing.
// - A right click, the Menu key or Shift+F10 opens a context menu of Undo,
//   Cut, Copy, Paste, Delete and Select All, each enabled where it can act;
//   its entries do what their keys do (Paste what Ctrl+V does). A right
//   click focuses the box and keeps its selection.
// - Backspace is handled as the character 8, the clipboard and undo keys as
//   the characters Ctrl+A/C/V/X/Z type (1, 3, 22, 24, 26); the other keys
//   (arrows, Home, End, Delete, Insert, Ctrl+Backspace, the Menu key) on
//   the key press.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/caret_blink.h"
#include "platform/controls/text_buffer.h"
#include "platform/controls/text_line.h"
#include "platform/ui/accessible.h"
#include "platform/ui/win_control.h"

namespace mp {

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  ~TEdit() override;

  [[nodiscard]] std::string ClassName() const override { return "TEdit"; }

  // UTF-8. Setting the text it already has does nothing; any other change
  // raises OnChange. The first read after a change encodes the whole text;
  // edits themselves never do.
  [[nodiscard]] std::string Text() const;
  void SetText(const std::string& text);

  // In characters (code points); SelStart is where the selection starts.
  [[nodiscard]] int SelStart() const;
  [[nodiscard]] int SelLength() const;
  void SetSelStart(int start);
  void SetSelLength(int length);
  void SelectAll();

  [[nodiscard]] bool AutoSelect() const { return m_autoSelect; }
  void SetAutoSelect(bool v) { m_autoSelect = v; }

  void SetBounds(int left, int top, int width, int height) override;

  TNotifyEvent OnChange;

 protected:
  friend class TEditAccessible;

  void KeyDown(Key& key, TShiftState shift) override;
  void KeyPress(char32_t& ch) override;
  void FocusChanged(bool focused, FocusReason reason) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  [[nodiscard]] CursorShape CursorAt(int x, int y) const override;
  void MouseEnter() override { Invalidate(); }
  void MouseLeave() override { Invalidate(); }
  void CaptureLost() override { m_selecting = false; }
  void FontChanged() override;
  [[nodiscard]] bool FitsHeightToFont() const override { return true; }
  void Paint(Painter& painter) override;
  [[nodiscard]] std::unique_ptr<TControlAccessible> CreateAccessible() override;

  // Where the text shows: inside the border and the margins.
  [[nodiscard]] virtual TRect TextArea() const;
  // The space between the border and the text, from the font.
  [[nodiscard]] int TextMargin() const;
  // Whether the user may change the text (typing, deleting, cutting,
  // pasting, undo); the program's SetText always may.
  [[nodiscard]] virtual bool UserCanEdit() const { return true; }
  // Input arrived: the caret shows at once and blinks afresh.
  void NoteInput();
  // Whether a character of a middle click's paste goes in (the spin field
  // takes what may be typed into it).
  [[nodiscard]] virtual bool AcceptsPasted(char32_t /*ch*/) const { return true; }
  // The text and selection, for reading.
  [[nodiscard]] const TextBuffer& Buffer() const { return m_buffer; }

 private:
  // The text laid out in the current font.
  [[nodiscard]] const TextLine& Line() const;
  // Where x in the control lies along the text, scrolling included.
  [[nodiscard]] long long LineX(int x) const;
  [[nodiscard]] int TextTop() const;

  // Edits by the user; each raises OnChange when the text changed.
  void ReplaceSelection(std::u32string_view with, bool typing = false);
  // One character, or with `word` to the word's start before the caret or
  // the next word's start after it; with a selection, the selection.
  void DeleteBackward(bool word);
  void DeleteForward(bool word);
  void CopyToClipboard() const;
  void CutToClipboard();
  void PasteFromClipboard();
  void PastePrimaryAt(int x);
  // The first line of `text` in place of the selection, as one edit; with
  // `filtered`, without the characters the control refuses (one beep).
  void PasteLine(const std::string& text, bool filtered);
  void PasteLine(std::u32string_view text, bool filtered);
  // The user's selection becomes the primary selection.
  void OfferPrimary() const;
  void UndoLast();
  void DeleteSelection();
  void MoveCaret(int to, bool extend);
  // The context menu at the pointer's point in the control, or for the
  // keyboard below the caret (edit_menu.cpp).
  void OpenContextMenu(std::optional<TPoint> pointer);

  // After any change of the text or the caret: scroll, repaint, notify.
  void TextChanged();
  void SelectionChanged();
  // Tells assistive technology, when it listens, what the change was.
  void AnnounceChange();
  void ScrollToCaret();

  [[nodiscard]] TRect CaretRect() const;

  bool m_autoSelect = true;
  TextBuffer m_buffer;
  mutable TextLine m_line;
  int m_scrollX = 0;  // text pixels scrolled out on the left
  bool m_selecting = false;

  CaretBlink m_caret{*this, [this] { InvalidateRect(CaretRect()); }, [this] { return Focused(); }};
};

// How an edit box describes itself to assistive technology: its text, caret
// and selection, where each character stands and in what font and colours,
// and the changes of them told as they happen (edit_accessible.cpp).
class TEditAccessible : public TControlAccessible {
 public:
  explicit TEditAccessible(TEdit& edit);
  [[nodiscard]] AccessibleRole Role() const override { return AccessibleRole::Text; }
  [[nodiscard]] unsigned States() const override;
  [[nodiscard]] bool HasText() const override { return true; }
  [[nodiscard]] std::u32string Text() const override;
  [[nodiscard]] int Caret() const override;
  [[nodiscard]] std::pair<int, int> Selection() const override;
  bool SetSelection(int start, int end) override;
  [[nodiscard]] bool TextEditable() const override;
  bool ReplaceText(int start, int end, const std::u32string& with) override;
  [[nodiscard]] std::pair<int, int> TextRange(int offset, TextBoundary boundary,
                                              TextPiece piece) const override;
  // Where the text line draws them, scrolled within the box and with the
  // window; characters scrolled out lie outside the box.
  [[nodiscard]] TRect TextExtents(int start, int end) const override;
  // Only characters that show inside the box are found.
  [[nodiscard]] int OffsetAtPoint(TPoint client) const override;
  [[nodiscard]] std::vector<TextAttribute> TextAttributes() const override;

  // Announces how the text, the caret and the selection changed since they
  // were last told.
  virtual void NoteChange(AccessibilityBridge& bridge);

 protected:
  [[nodiscard]] std::string FallbackName() const override;
  // Types the characters into the selection as the keyboard would.
  void Type(const std::u32string& text);
  [[nodiscard]] TEdit& Edit() const { return m_edit; }

 private:
  // The box of the text line between two x of the text, in the control's
  // coordinates.
  [[nodiscard]] TRect LineBox(long long fromX, long long toX) const;

  TEdit& m_edit;
  std::uint64_t m_toldRevision = 0;  // the text's revision last told
  int m_toldCaret = 0;
  std::pair<int, int> m_toldSelection;
};

}  // namespace mp
