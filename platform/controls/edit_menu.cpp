// The edit boxes' context menu: its entries, which of them can act, and
// what each does (what its key does).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/edit.h"
#include "platform/ui/form.h"

namespace mp {

void TEdit::OpenContextMenu(std::optional<TPoint> pointer) {
  TForm* form = Form();
  if (form == nullptr) return;
  // A right click brings the focus as a click does, the selection kept.
  if (pointer) form->FocusControl(this, FocusReason::Mouse);
  if (!Focused()) return;
  const bool editable = UserCanEdit();
  const bool selected = m_buffer.HasSelection();
  const bool allSelected = m_buffer.SelStart() == 0 && m_buffer.SelEnd() == m_buffer.Length();
  // Paste can act where the clipboard has a text to give, and it either
  // inserts something or replaces a selection (an empty text deletes it);
  // off a window there is no clipboard. The text is read once, here, and is
  // what Paste pastes: asking another program for it again would cost as
  // much again.
  std::optional<std::string> clipboard;
  if (editable && Application() != nullptr) clipboard = ClipboardText();
  const bool pastable = clipboard && (!clipboard->empty() || selected);
  const auto act = [this](void (TEdit::*what)()) {
    return [this, what] {
      NoteInput();
      (this->*what)();
    };
  };
  std::vector<MenuEntry> entries = {
      {"&Undo", editable && m_buffer.CanUndo(), act(&TEdit::UndoLast)},
      {},
      {"Cu&t", editable && selected, act(&TEdit::CutToClipboard)},
      {"&Copy", selected,
       [this] {
         NoteInput();
         CopyToClipboard();
       }},
      {"&Paste", pastable,
       [this, text = std::move(clipboard).value_or(std::string())] {
         NoteInput();
         if (UserCanEdit()) PasteLine(text, false);  // as Ctrl+V pastes
       }},
      {"&Delete", editable && selected, act(&TEdit::DeleteSelection)},
      {},
      {"Select &All", m_buffer.Length() > 0 && !allSelected,
       [this] {
         NoteInput();
         SelectAll();
         OfferPrimary();
       }},
  };
  // The keyboard's menu opens below the caret.
  const TRect caret = CaretRect();
  const TPoint at = pointer.value_or(TPoint{caret.Left, caret.Bottom});
  const TRect where = form->ClientRectOf(*this, {at.X, at.Y, at.X + 1, at.Y + 1});
  form->OpenPopup(*this, std::move(entries), {where.Left, where.Top}, !pointer);
}

}  // namespace mp
