/*
 * Drives a push button from the mouse, the keyboard and assistive technology. Mouse and Space
 * presses share m_press, and m_source records which one began the press, so that the other's
 * events cannot end it. Both finish in EndPress, which clicks only if asked; Enter and DoAction
 * click at once, with no press.
 */
#include "platform/controls/button.h"

#include <utility>

#include "platform/graphics/font.h"
#include "platform/theme/button_theme.h"

namespace mp {

// The handlers below do not repaint for a press themselves; m_press is handed Invalidate for that.
TButton::TButton(TComponent* owner) : TWinControl(owner), m_press(*this, [this] { Invalidate(); }) {
  SetBounds(0, 0, 75, 25);
}

TButton::~TButton() = default;

void TButton::SetCaption(std::string caption) {
  if (caption == m_caption) return;
  m_caption = std::move(caption);
  Invalidate();
}

// The press ends before OnClick runs, so the handler sees the button at rest.
void TButton::EndPress(bool click) {
  // Cleared before the click, so a handler that moves the focus or loses the capture finds no
  // press left to cancel.
  m_source = PressSource::None;
  if (click) Click();
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseDown(button, shift, x, y);
  // While Space holds the button a left press is ignored, and m_source stays Space, so the
  // matching MouseUp does nothing.
  if (button != mbLeft || m_press.Held()) return;
  m_source = PressSource::Mouse;
  m_press.Press(ClientRect().Contains({x, y}));
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
  TWinControl::MouseMove(shift, x, y);
  if (m_source == PressSource::Mouse) m_press.Move(ClientRect().Contains({x, y}));
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseUp(button, shift, x, y);
  if (button != mbLeft || m_source != PressSource::Mouse) return;
  EndPress(m_press.Release(ClientRect().Contains({x, y})));
}

void TButton::CaptureLost() {
  if (m_source != PressSource::Mouse) return;
  m_press.Cancel();
  EndPress(false);
}

void TButton::KeyDown(Key& key, TShiftState /*shift*/) {
  if (key == Key::Space) {
    // A repeat of Space while it is held changes nothing.
    if (!m_press.Held()) {
      m_source = PressSource::Space;
      m_press.Press(true);
    }
    key = Key::None;
  } else if (key == Key::Enter) {
    // Enter has no held check, so each repeat delivered clicks again.
    key = Key::None;
    Click();
  }
}

void TButton::KeyUp(Key& key, TShiftState /*shift*/) {
  if (key != Key::Space || m_source != PressSource::Space) return;
  key = Key::None;
  EndPress(m_press.Release(true));
}

void TButton::FocusChanged(bool focused, FocusReason reason) {
  // Losing the focus drops a Space press without a click; a mouse press goes on until MouseUp or
  // CaptureLost.
  if (!focused && m_source == PressSource::Space) {
    m_press.Cancel();
    EndPress(false);
  }
  TWinControl::FocusChanged(focused, reason);
}

void TButton::Paint(Painter& painter) {
  theme::ButtonLook look;
  look.bounds = ClientRect();
  // The button is its one part. Held with the pointer moved off, it looks at
  // rest, not hot.
  const bool heldPart = true;
  look.state = PartStateOf(m_press, Enabled(), heldPart, MouseInControl());
  look.focused = Focused();
  look.caption = m_caption;
  look.face = &Font().Face();
  theme::DrawButton(painter, look);
}

std::unique_ptr<TControlAccessible> TButton::CreateAccessible() {
  return std::make_unique<TButtonAccessible>(*this);
}

TButtonAccessible::TButtonAccessible(TButton& button)
    : TControlAccessible(button), m_button(button) {}

bool TButtonAccessible::DoAction(int index) {
  // Index 0 is the one action; a disabled or hidden button refuses it.
  if (index != 0 || !m_button.Enabled() || !m_button.Visible()) return false;
  Act([this] { m_button.Click(); });
  return true;
}

std::string TButtonAccessible::FallbackName() const {
  return m_button.Caption();
}

}  // namespace mp
