#include "platform/ui/win_control.h"

#include <algorithm>

#include "platform/ui/form.h"

namespace mp {

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // The children are not deleted here, only detached, so that none keeps a pointer to a destroyed
  // parent.
  for (TControl* child : m_controls) child->m_parent = nullptr;
}

std::vector<TWinControl*> TWinControl::TabList() const {
  // Each control goes in after those of the same tab order, so equal orders
  // keep the order of creation (a sort by insertion: a parent has a few
  // controls, and libstdc++'s stable sort warns under newer clang).
  const auto byTabOrder = [](const TWinControl* a, const TWinControl* b) {
    return a->TabOrder() < b->TabOrder();
  };
  std::vector<TWinControl*> list;
  for (TControl* c : m_controls) {
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      list.insert(std::upper_bound(list.begin(), list.end(), w, byTabOrder), w);
    }
  }
  return list;
}

bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c != nullptr; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
  }
  return true;
}

bool TWinControl::Focused() const {
  const TForm* form = Form();
  // The active control of an inactive window does not count as focused.
  return form != nullptr && form->WindowActive() && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
  if (TForm* form = Form()) form->FocusControl(this, FocusReason::Program);
}

// These defaults leave the key as it is, which means unhandled.
void TWinControl::KeyDown(Key& /*key*/, TShiftState /*shift*/) {}
void TWinControl::KeyUp(Key& /*key*/, TShiftState /*shift*/) {}
void TWinControl::KeyPress(char32_t& /*ch*/) {}
void TWinControl::FocusChanged(bool /*focused*/, FocusReason /*reason*/) {
  Invalidate();
}

void TWinControl::AddChild(TControl* child) {
  m_controls.push_back(child);
}

void TWinControl::RemoveChild(TControl* child) {
  std::erase(m_controls, child);
}

}  // namespace mp
