// The window's keyboard focus and mouse capture, and its activation.
#include <algorithm>

#include "platform/ui/form.h"
#include "platform/ui/form_scroll_bars.h"

namespace mp {

void TForm::FocusControl(TWinControl* control, FocusReason reason) {
  if (control != nullptr && (control == this || !control->CanFocus())) return;
  if (!m_active) {
    m_savedFocus = control;
    return;
  }
  TWinControl* old = m_focused;
  if (old == control) return;
  if (m_popupOwner != nullptr && m_popupOwner != control) ClosePopup();
  m_focused = control;
  if (old != nullptr) old->FocusChanged(false, reason);
  if (old != nullptr) old->Announce(AccessibleEvent::Type::FocusLost);
  // Announced before the control takes the focus: what it does on taking it
  // (an edit box selecting its text) follows the focus, as a listener expects.
  // The window scrolls first, so that where the listener then asks the
  // control is is where the user sees it; focus coming back with the
  // window's activation leaves the view where the user last scrolled it.
  if (control != nullptr && m_focused == control) {
    if (reason != FocusReason::Activation) ScrollInView(*control);
    control->Announce(AccessibleEvent::Type::FocusGained);
    control->FocusChanged(true, reason);
  }
}

namespace {
// Depth first in tab order: a container comes before its descendants, which are searched even when
// it is no tab stop itself.
void CollectTabStops(const TWinControl& parent, std::vector<TWinControl*>& out) {
  for (TWinControl* c : parent.TabList()) {
    if (c->TabStop() && c->CanFocus()) out.push_back(c);
    CollectTabStops(*c, out);
  }
}
}  // namespace

TWinControl* TForm::FirstFocusable() const {
  std::vector<TWinControl*> stops;
  CollectTabStops(*this, stops);
  return stops.empty() ? nullptr : stops.front();
}

void TForm::SelectNext(bool forward) {
  std::vector<TWinControl*> stops;
  CollectTabStops(*this, stops);
  if (stops.empty()) return;
  const auto n = static_cast<long>(stops.size());
  auto it = std::find(stops.begin(), stops.end(), m_focused);
  long next = 0;
  // With no focus, or the focus on a control outside the list, Tab enters at the first stop and
  // Shift+Tab at the last.
  if (it == stops.end()) {
    next = forward ? 0 : n - 1;
  } else {
    const long i = it - stops.begin();
    // Wraps at both ends. With three stops, forward from 2 gives 3 % 3 = 0, and back from 0 gives
    // (0 + 3 - 1) % 3 = 2; adding n keeps the dividend from going negative.
    next = forward ? (i + 1) % n : (i + n - 1) % n;
  }
  FocusControl(stops[static_cast<std::size_t>(next)], FocusReason::Keyboard);
}

// The previous holder is not told; a caller that takes the capture away calls CaptureLost itself.
void TForm::SetCapture(TControl* control) {
  if (control == m_capture) return;
  m_capture = control;
  UpdatePointer();
}

void TForm::SetHovered(TControl* control) {
  if (control == m_hovered) return;
  TControl* old = m_hovered;
  m_hovered = control;
  if (old != nullptr) {
    old->m_hovered = false;
    old->MouseLeave();
  }
  if (control != nullptr) {
    control->m_hovered = true;
    control->MouseEnter();
  }
}

void TForm::ControlRemoved(TControl* control) {
  if (m_popupOwner == control) ClosePopup();
  // No leave is sent: a control being destroyed is no longer its own class.
  if (m_hovered == control) {
    control->m_hovered = false;
    m_hovered = nullptr;
  }
  if (m_capture == control) {
    SetCapture(nullptr);
    control->CaptureLost();
  }
  if (m_savedFocus == control) m_savedFocus = nullptr;
  if (m_focused == control) {
    m_focused = nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(control)) w->FocusChanged(false, FocusReason::Program);
  }
}

void TForm::Activate() {
  if (m_active) return;
  // Must precede FocusControl, which would otherwise only save the target again.
  m_active = true;
  TWinControl* target = m_savedFocus;
  FocusReason reason = FocusReason::Activation;
  // Only the first activation falls back to the first tab stop; a later one with nothing saved
  // leaves the window without a focus.
  if (target == nullptr && !m_everActive) {
    target = FirstFocusable();
    reason = FocusReason::Startup;
  }
  m_everActive = true;
  m_savedFocus = nullptr;
  Announce(AccessibleEvent::Type::WindowActivated);
  if (target != nullptr) FocusControl(target, reason);
}

void TForm::Deactivate() {
  if (!m_active) return;
  if (m_capture != nullptr) {
    TControl* lost = m_capture;
    SetCapture(nullptr);
    // The window itself holds the capture during a press on its scroll bars, which Cancel ends
    // instead.
    if (lost != this) lost->CaptureLost();
    m_scrollBars->Cancel();
  }
  m_buttons = 0;
  TWinControl* old = m_focused;
  m_focused = nullptr;
  m_active = false;
  // Stored before the callbacks, so a FocusControl call made from one replaces it rather than
  // being overwritten.
  m_savedFocus = old;
  if (old != nullptr) old->FocusChanged(false, FocusReason::Activation);
  if (old != nullptr) old->Announce(AccessibleEvent::Type::FocusLost);
  Announce(AccessibleEvent::Type::WindowDeactivated);
}

}  // namespace mp
