/*
 * Presents an open popup menu as a small tree of accessible nodes under its form. The nodes keep
 * no copy of captions, states or positions but ask the menu each time, so they follow the
 * highlight without being updated. The menu owns the tree, and its items refer back to both.
 */
#include "platform/ui/popup_menu_accessible.h"

#include "platform/ui/accessible.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/popup_menu.h"

namespace mp {

namespace {
constexpr unsigned kShown = kStateVisible | kStateShowing;
}  // namespace

PopupMenuAccessible::PopupMenuAccessible(PopupMenu& menu) : m_menu(menu) {
  for (int i = 0; i < menu.Count(); ++i) {
    // Separators keep a null slot so that an item's place equals its entry's index: for Cut, a
    // separator and Paste, ItemOf(2) is Paste while Children() lists two nodes.
    m_items.push_back(
        menu.Caption(i).empty() ? nullptr : std::make_unique<MenuItemAccessible>(menu, *this, i));
  }
}

PopupMenuAccessible::~PopupMenuAccessible() = default;

unsigned PopupMenuAccessible::States() const {
  return kShown | kStateEnabled | kStateSensitive;
}

AccessibleNode* PopupMenuAccessible::ParentNode() const {
  TForm* form = m_menu.m_owner.Form();
  return form != nullptr ? &form->Accessible() : nullptr;
}

std::vector<AccessibleNode*> PopupMenuAccessible::Children() const {
  std::vector<AccessibleNode*> children;
  for (const auto& item : m_items) {
    if (item != nullptr) children.push_back(item.get());
  }
  return children;
}

TRect PopupMenuAccessible::ClientExtents() const {
  return m_menu.Bounds();
}

AccessibleNode* PopupMenuAccessible::ItemOf(int entry) const {
  if (entry < 0 || entry >= static_cast<int>(m_items.size())) return nullptr;
  return m_items[static_cast<std::size_t>(entry)].get();
}

MenuItemAccessible::MenuItemAccessible(PopupMenu& menu, PopupMenuAccessible& parent, int entry)
    : m_menu(menu), m_parent(parent), m_entry(entry) {}

std::string MenuItemAccessible::Name() const {
  return m_menu.Caption(m_entry);
}

unsigned MenuItemAccessible::States() const {
  unsigned states = kShown | kStateFocusable;
  if (m_menu.Choosable(m_entry)) states |= kStateEnabled | kStateSensitive;
  if (m_menu.Highlighted() == m_entry) states |= kStateFocused;
  return states;
}

TRect MenuItemAccessible::ClientExtents() const {
  return m_menu.EntryRect(m_entry);
}

bool MenuItemAccessible::DoAction(int index) {
  // Index 0 is the single action listed by Actions(). Choosing may close the menu and destroy this
  // node with it, so no member may be used after the call.
  return index == 0 && m_menu.ChooseFromOutside(m_entry);
}

}  // namespace mp
