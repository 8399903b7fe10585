// The window's popup menu: opening it over the controls, its input while it
// is open, and closing it.
#include <utility>

#include "platform/ui/form.h"
#include "platform/ui/form_scroll_bars.h"

namespace mp {

void TForm::OpenPopup(TControl& owner, std::vector<MenuEntry> entries, TPoint at, bool byKeyboard) {
  ClosePopup();
  // A window that is not active shows no menu.
  if (!m_active || m_host == nullptr) return;
  CancelCapture();
  m_popup = std::make_unique<PopupMenu>(
      owner, std::move(entries), at, m_clientSize,
      PopupMenu::Hooks{.invalidate = [this](const TRect& r) { InvalidateClient(r); },
                       .choose = [this](int index) { ChoosePopupEntry(index); }});
  m_popupOwner = &owner;
  m_popupPressed = false;
  m_popupHeld = m_buttons != 0;
  InvalidateClient(m_popup->Bounds());
  if (byKeyboard) {
    m_popup->ShowAccessKeys();
    m_popup->HighlightFirst();
  } else if (m_pointer) {
    m_popup->PointerAt(*m_pointer);
  }
  UpdatePointer();
}

void TForm::ClosePopup() {
  if (m_popup == nullptr) return;
  // Taken out first: what closing sets off finds no menu open.
  const std::unique_ptr<PopupMenu> closing = std::move(m_popup);
  m_popupOwner = nullptr;
  m_popupPressed = false;
  m_popupHeld = false;
  InvalidateClient(closing->Bounds());
  closing->AnnounceRemoved();
  // Assistive technology followed the highlight into the menu; it comes back.
  if (closing->Highlighted() >= 0 && m_focused != nullptr) {
    m_focused->Announce(AccessibleEvent::Type::FocusGained);
  }
  UpdatePointer();
}

void TForm::ChoosePopupEntry(int index) {
  if (m_popup == nullptr || !m_popup->Choosable(index)) return;
  // The menu closes before the entry acts, as the user sees it.
  const std::function<void()> choose = m_popup->TakeChoice(index);
  ClosePopup();
  if (choose) choose();
}

void TForm::CancelCapture() {
  if (m_capture == nullptr) return;
  TControl* lost = m_capture;
  SetCapture(nullptr);
  if (lost != this) lost->CaptureLost();
  m_scrollBars->Cancel();
}

// While the menu is open the mouse and the keyboard are its: a press outside
// closes it and does nothing else; a click on an enabled entry chooses it,
// and so does the release of the press that opened the menu once the
// pointer has moved onto the entry.
bool TForm::HandlePopupEvent(const HostEvent& e) {
  const TPoint p{e.x, e.y};
  switch (e.type) {
    case HostEvent::Type::MouseMove:
      if (m_pointer && *m_pointer == p) return true;
      m_pointer = p;
      if (m_popupHeld) m_popupPressed = true;
      m_popup->PointerAt(p);
      return true;
    case HostEvent::Type::MouseDown:
      m_pointer = p;
      m_buttons |= ButtonFlag(e.button);
      m_lastPress = {};  // no double click begins on a menu
      if (m_popup->Bounds().Contains(p)) {
        m_popupPressed = true;
        m_popup->PointerAt(p);
      } else {
        ClosePopup();
        // The window holds the press as one on its background: the control
        // under it sees neither the press nor the moves it drags.
        if (e.button == mbLeft) SetCapture(this);
      }
      return true;
    case HostEvent::Type::MouseUp: {
      m_pointer = p;
      m_buttons &= ~static_cast<unsigned>(ButtonFlag(e.button));
      const bool pressed = std::exchange(m_popupPressed, false);
      m_popupHeld = false;
      if (pressed) ChoosePopupEntry(m_popup->EntryAt(p));
      return true;
    }
    case HostEvent::Type::KeyDown:
      m_popupKeyDown = true;
      HandlePopupKey(e.key, e.mods);
      return true;
    case HostEvent::Type::KeyUp:
    case HostEvent::Type::Text:
    case HostEvent::Type::Wheel: return true;
    case HostEvent::Type::MouseLeave:
      m_popup->PointerAt({-1, -1});
      m_pointer.reset();
      return false;
    case HostEvent::Type::Deactivate:
    case HostEvent::Type::Close: ClosePopup(); return false;
    case HostEvent::Type::Geometry:  // closes it when the client area's size changes
    case HostEvent::Type::Activate:
    case HostEvent::Type::Expose: return false;
  }
  return false;
}

// The characters a key types come after its press: those of a press the
// menu took (Space or an access key that chose an entry and closed it) go
// nowhere, until the next key goes down or up.
bool TForm::TextOfPopupKey(const HostEvent& e) {
  if (!m_popupKeyDown) return false;
  if (e.type == HostEvent::Type::Text) return true;
  if (e.type == HostEvent::Type::KeyDown || e.type == HostEvent::Type::KeyUp) {
    m_popupKeyDown = false;
  }
  return false;
}

void TForm::HandlePopupKey(Key key, unsigned mods) {
  switch (key) {
    case Key::Up: m_popup->Step(-1); break;
    case Key::Down: m_popup->Step(+1); break;
    case Key::Home: m_popup->HighlightFirst(); break;
    case Key::End: m_popup->HighlightLast(); break;
    case Key::Enter:
    case Key::Space: ChoosePopupEntry(m_popup->Highlighted()); break;
    case Key::Escape:
    case Key::Apps: ClosePopup(); break;
    case Key::F10:
      if ((mods & kModShift) != 0) ClosePopup();
      break;
    default:
      // A letter or digit (by its place on the keyboard, whatever the
      // layout) chooses the entry it is the access key of.
      if ((mods & (kModCtrl | kModAlt)) == 0 && (IsLetterKey(key) || IsDigitKey(key))) {
        ChoosePopupEntry(m_popup->EntryWithAccessKey(static_cast<char>(KeyCode(key))));
      }
      break;
  }
}

}  // namespace mp
