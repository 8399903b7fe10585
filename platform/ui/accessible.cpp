/*
 * Answers what assistive technology asks about controls, windows and the application by reading
 * the live objects at each call, so nothing here needs updating when they change. Nodes are
 * reached through each object's Accessible(), which for a control makes the node on first request,
 * so walking the tree builds it. The form's node adjusts the base answers and joins the controls
 * to the application above.
 */
#include "platform/ui/accessible.h"

#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/win_control.h"

namespace mp {

namespace {

// Visible with every parent up to the window, on a window not minimised.
bool Showing(const TControl& control) {
  for (const TControl* c = &control; c != nullptr; c = c->Parent()) {
    if (!c->Visible()) return false;
  }
  const TForm* form = control.Form();
  return form != nullptr && form->ClientSize().Width > 0 && form->ClientSize().Height > 0;
}

}  // namespace

std::string TControlAccessible::Name() const {
  const std::string& given = m_control.AccessibleName();
  return given.empty() ? FallbackName() : given;
}

std::string TControlAccessible::Description() const {
  return m_control.AccessibleDescription();
}

unsigned TControlAccessible::States() const {
  unsigned states = 0;
  if (m_control.Enabled()) states |= kStateEnabled | kStateSensitive;
  // Visible is the control's own flag, while showing also needs its parents and window: a visible
  // button on a hidden panel gets the first state without the second.
  if (m_control.Visible()) states |= kStateVisible;
  if (Showing(m_control)) states |= kStateShowing;
  if (const auto* win = dynamic_cast<const TWinControl*>(&m_control)) {
    if (win->CanFocus()) states |= kStateFocusable;
    if (win->Focused()) states |= kStateFocused;
  }
  return states;
}

AccessibleNode* TControlAccessible::ParentNode() const {
  TWinControl* parent = m_control.Parent();
  return parent != nullptr ? &parent->Accessible() : nullptr;
}

std::vector<AccessibleNode*> TControlAccessible::Children() const {
  std::vector<AccessibleNode*> children;
  if (const auto* win = dynamic_cast<const TWinControl*>(&m_control)) {
    for (TControl* c : win->Controls()) children.push_back(&c->Accessible());
  }
  return children;
}

TRect TControlAccessible::ClientExtents() const {
  const TForm* form = m_control.Form();
  return form != nullptr ? form->ClientRectOf(m_control, m_control.ClientRect()) : TRect{};
}

bool TControlAccessible::GrabFocus() {
  auto* win = dynamic_cast<TWinControl*>(&m_control);
  if (win == nullptr || !win->CanFocus()) return false;
  Act([win] { win->SetFocus(); });
  // True means the focus was asked for, not that it arrived: Act reports nothing back.
  return true;
}

void TControlAccessible::Act(const std::function<void()>& change) const {
  if (TApplication* app = m_control.Application()) {
    app->RunGuarded(change);
  } else {
    // Without an application there is nobody to show an error, so what the change throws reaches
    // the caller.
    change();
  }
}

TFormAccessible::TFormAccessible(TForm& form) : TControlAccessible(form), m_form(form) {}

unsigned TFormAccessible::States() const {
  // A window reports being active instead of holding the focus, so both focus states are masked
  // out of the base answer.
  unsigned states = TControlAccessible::States() & ~(kStateFocusable | kStateFocused);
  if (m_form.WindowActive()) states |= kStateActive;
  return states;
}

AccessibleNode* TFormAccessible::ParentNode() const {
  TApplication* app = m_form.Application();
  return app != nullptr ? &app->Accessible() : nullptr;
}

std::vector<AccessibleNode*> TFormAccessible::Children() const {
  std::vector<AccessibleNode*> children = TControlAccessible::Children();
  if (PopupMenu* menu = m_form.Popup()) children.push_back(&menu->Accessible());
  return children;
}

// A form's bounds are its outer window rectangle, so the base answer would count the frame too.
TRect TFormAccessible::ClientExtents() const {
  return {0, 0, m_form.ClientSize().Width, m_form.ClientSize().Height};
}

std::string TFormAccessible::FallbackName() const {
  return m_form.Caption();
}

std::string TApplicationAccessible::Name() const {
  return m_app.Title();
}

std::vector<AccessibleNode*> TApplicationAccessible::Children() const {
  std::vector<AccessibleNode*> children;
  for (TComponent* c : m_app.Components()) {
    // The application can own components that are not windows; only forms become children.
    if (auto* form = dynamic_cast<TForm*>(c)) children.push_back(&form->Accessible());
  }
  return children;
}

}  // namespace mp
