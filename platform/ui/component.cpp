/*
 * Keeps the ownership tree in step: a component enters its owner's list when constructed and
 * leaves it when destroyed. Whatever is still listed when the owner goes is deleted, so it must
 * have come from new.
 */
#include "platform/ui/component.h"

#include <algorithm>

namespace mp {

TComponent::TComponent(TComponent* owner) : m_owner(owner) {
  if (m_owner != nullptr) m_owner->m_components.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (m_owner != nullptr) m_owner->Remove(this);
}

void TComponent::DestroyComponents() {
  while (!m_components.empty()) {
    // Read afresh each round, because the deletion below shortens the list.
    TComponent* last = m_components.back();
    delete last;  // its destructor removes it from m_components
  }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : m_components) {
    if (c->Name() == name) return c;
  }
  return nullptr;
}

void TComponent::Remove(TComponent* child) {
  auto it = std::find(m_components.begin(), m_components.end(), child);
  if (it != m_components.end()) m_components.erase(it);
}

}  // namespace mp
