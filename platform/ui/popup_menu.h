// PopupMenu: a menu that pops up inside the window, over its controls (an
// edit box's context menu). The window owns the one that is open, gives it
// the mouse and the keyboard while it is, and paints it last, clipped to the
// client area. The menu lays its entries out, tracks the highlighted one and
// draws through the theme; choosing and closing are the window's.
//
// Choices a user meets:
// - It opens with its top-left corner at the point asked for; where it does
//   not fit below or right of it in the client area, it opens above or left.
// - A click on an enabled entry chooses it, as does releasing the press
//   that opened the menu over one after moving onto it.
// - Only enabled entries highlight, under the pointer or by Up, Down, Home
//   and End (which skip the others and wrap around); opened by the keyboard
//   the first enabled entry is highlighted at once.
// - Opened by the keyboard, each entry's access key shows underlined; a
//   letter or digit key chooses the enabled entry whose access key it is.
// - Assistive technology sees a popup menu with a menu item for each entry
//   that is no separator, and hears of the highlighted one as focused.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/host/accessibility.h"

namespace mp {

class Painter;
class TControl;
class PopupMenuAccessible;

struct MenuEntry {
  // Empty for a separator. An '&' marks the next character as the entry's
  // access key ("Cu&t"); "&&" stands for an '&' itself.
  std::string caption;
  bool enabled = false;
  std::function<void()> choose;
};

class PopupMenu {
 public:
  // What the window does for the menu.
  struct Hooks {
    std::function<void(const TRect&)> invalidate;  // repaint part of the client area
    std::function<void(int)> choose;               // an entry was chosen from outside
  };

  // `owner` lends its font, screen and window; `client` is the size of the
  // client area the menu must fit in.
  PopupMenu(const TControl& owner, std::vector<MenuEntry> entries, TPoint at, TSize client,
            Hooks hooks);
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  [[nodiscard]] TRect Bounds() const { return m_bounds; }
  [[nodiscard]] int Count() const { return static_cast<int>(m_entries.size()); }
  // The caption as shown, its '&' marks taken out.
  [[nodiscard]] const std::string& Caption(int index) const;
  // The entry whose access key is the letter or digit `key` (upper case),
  // -1 for none.
  [[nodiscard]] int EntryWithAccessKey(char key) const;
  // Underlines the access keys (a menu opened by the keyboard).
  void ShowAccessKeys();
  // The entry's row in client coordinates.
  [[nodiscard]] TRect EntryRect(int index) const;
  // The entry under a point, -1 for none.
  [[nodiscard]] int EntryAt(TPoint client) const;
  // What choosing the entry does, taken out of the menu (which then closes).
  [[nodiscard]] std::function<void()> TakeChoice(int index);
  // Whether the entry can be chosen: enabled and no separator.
  [[nodiscard]] bool Choosable(int index) const;
  // The highlighted entry, -1 for none.
  [[nodiscard]] int Highlighted() const { return m_highlighted; }

  // The pointer moved to `client`: what lies under it highlights.
  void PointerAt(TPoint client);
  // Up (-1) and Down (+1) from the highlighted entry; Home and End.
  void Step(int direction);
  void HighlightFirst();
  void HighlightLast();

  void Paint(Painter& painter) const;

  // The menu's description; its entries' descriptions are its children.
  [[nodiscard]] AccessibleNode& Accessible();
  // Tells assistive technology, where it listens, that the menu goes away.
  void AnnounceRemoved();
  // Chooses an entry as a click on it would (for assistive technology);
  // false where it cannot be chosen. The window closes the menu for the
  // choice, so nothing of the menu may be used once this returns true.
  bool ChooseFromOutside(int index);

 private:
  void Layout(TPoint at, TSize client);
  void Highlight(int index);
  void Announce(AccessibleEvent::Type type, int index);
  [[nodiscard]] AccessibilityBridge* ListeningBridge() const;
  friend class PopupMenuAccessible;

  // An entry as shown: its caption without '&' marks, and where in it (in
  // bytes) its access key stands, if it has one.
  struct Shown {
    std::string caption;
    std::size_t accessAt = std::string::npos;
  };

  const TControl& m_owner;
  std::vector<MenuEntry> m_entries;
  std::vector<Shown> m_shown;
  bool m_showAccessKeys = false;
  std::vector<TRect> m_rows;  // client coordinates
  TRect m_bounds;
  int m_textInset = 0;
  int m_highlighted = -1;
  Hooks m_hooks;
  std::unique_ptr<PopupMenuAccessible> m_accessible;
};

}  // namespace mp
