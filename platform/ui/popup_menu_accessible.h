// How a popup menu describes itself to assistive technology: a popup menu
// whose children are its entries as menu items (separators left out), each
// with its caption as name, enabled or not, focused while highlighted, and
// one action that chooses it.
#pragma once

#include <memory>
#include <vector>

#include "platform/host/accessibility.h"

namespace mp {

class PopupMenu;
class MenuItemAccessible;

class PopupMenuAccessible : public AccessibleNode {
 public:
  explicit PopupMenuAccessible(PopupMenu& menu);
  ~PopupMenuAccessible() override;

  [[nodiscard]] AccessibleRole Role() const override { return AccessibleRole::PopupMenu; }
  [[nodiscard]] std::string Name() const override { return {}; }
  [[nodiscard]] unsigned States() const override;
  [[nodiscard]] AccessibleNode* ParentNode() const override;
  [[nodiscard]] std::vector<AccessibleNode*> Children() const override;
  [[nodiscard]] TRect ClientExtents() const override;

  // The item of an entry; nullptr for a separator.
  [[nodiscard]] AccessibleNode* ItemOf(int entry) const;

 private:
  PopupMenu& m_menu;
  std::vector<std::unique_ptr<MenuItemAccessible>> m_items;  // one per entry, null for separators
};

class MenuItemAccessible : public AccessibleNode {
 public:
  MenuItemAccessible(PopupMenu& menu, PopupMenuAccessible& parent, int entry);

  [[nodiscard]] AccessibleRole Role() const override { return AccessibleRole::MenuItem; }
  [[nodiscard]] std::string Name() const override;
  [[nodiscard]] unsigned States() const override;
  [[nodiscard]] AccessibleNode* ParentNode() const override { return &m_parent; }
  [[nodiscard]] TRect ClientExtents() const override;
  [[nodiscard]] std::vector<std::string> Actions() const override { return {"click"}; }
  bool DoAction(int index) override;

 private:
  PopupMenu& m_menu;
  PopupMenuAccessible& m_parent;
  int m_entry;
};

}  // namespace mp
