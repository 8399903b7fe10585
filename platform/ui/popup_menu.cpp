/*
 * Pops a menu up inside a window: captions are stripped of their '&' marks, rows are laid out once
 * for a given client size, and hit tests, painting and accessible extents then read those same
 * rows. The pointer, the arrow keys, Home and End meet in one highlight routine, which repaints
 * the two rows concerned and reports the focus change to assistive technology. An empty caption
 * marks a separator throughout, and closing is left to the window.
 */
#include "platform/ui/popup_menu.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/graphics/font.h"
#include "platform/graphics/painter.h"
#include "platform/theme/menu_theme.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/popup_menu_accessible.h"

namespace mp {

namespace {

// At 96 pixels per inch.
constexpr int kBorder = 1;
constexpr int kPadding = 3;       // between the border and the first and last entry
constexpr int kEntryPadding = 4;  // above and below a caption
constexpr int kSeparatorHeight = 7;
constexpr int kTextInset = 24;     // left of a caption
constexpr int kTextTrailing = 24;  // right of the longest caption
constexpr int kMinTextWidth = 72;

// Where a menu of `size` opens for the point `at` on an axis of `room`:
// after the point where it fits, else before it, else at the start. A point
// outside the client area (a caret scrolled out of view) counts as its edge.
int Place(int at, int size, int room) {
  const int from = std::clamp(at, 0, std::max(0, room));
  // With a room of 100, a menu of 40 at point 90 would end at 130, so it opens at 50. In a room of
  // 45 at point 10 neither side fits and the result is 0. The sum is taken in 64 bits so that it
  // cannot overflow.
  if (static_cast<long long>(from) + size <= room) return from;
  return std::max(0, from - size);
}

// A caption without its '&' marks, and where the access key stands in it.
std::pair<std::string, std::size_t> Unmarked(const std::string& caption) {
  std::string shown;
  std::size_t accessAt = std::string::npos;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // "Cu&t" becomes "Cut" with the access key at 2, and "A&&B" becomes "A&B" with none. The first
    // marked character wins, and an '&' at the very end marks nothing and stays in the caption.
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&' && accessAt == std::string::npos) accessAt = shown.size();
    }
    shown += caption[i];
  }
  return {shown, accessAt};
}

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

PopupMenu::PopupMenu(const TControl& owner, std::vector<MenuEntry> entries, TPoint at, TSize client,
                     Hooks hooks)
    : m_owner(owner), m_entries(std::move(entries)), m_hooks(std::move(hooks)) {
  for (const MenuEntry& e : m_entries) {
    auto [caption, accessAt] = Unmarked(e.caption);
    m_shown.push_back({std::move(caption), accessAt});
  }
  // Layout measures the stripped captions, so m_shown must be complete by now, with one element
  // per entry in the same order.
  Layout(at, client);
}

// Defined here, where PopupMenuAccessible is a complete type, as the unique_ptr needs to delete
// it.
PopupMenu::~PopupMenu() = default;

void PopupMenu::Layout(TPoint at, TSize client) {
  const FontFace& face = m_owner.Font().Face();
  const int entryHeight = face.ZeroHeight() + 2 * m_owner.ScreenPixels(kEntryPadding);
  const int separatorHeight = m_owner.ScreenPixels(kSeparatorHeight);
  const int padding = m_owner.ScreenPixels(kPadding);
  m_textInset = m_owner.ScreenPixels(kTextInset);
  int textWidth = m_owner.ScreenPixels(kMinTextWidth);
  // The border is not scaled to the screen but the padding is: with 3 pixels of padding, the frame
  // alone takes 2 * (1 + 3) = 8.
  int height = 2 * (kBorder + padding);
  for (const Shown& e : m_shown) {
    textWidth = std::max(textWidth, face.TextWidth(e.caption));
    height += e.caption.empty() ? separatorHeight : entryHeight;
  }
  const int width = 2 * kBorder + m_textInset + textWidth + m_owner.ScreenPixels(kTextTrailing);
  const int left = Place(at.X, width, client.Width);
  const int top = Place(at.Y, height, client.Height);
  m_bounds = TRect::FromSize(left, top, width, height);
  m_rows.clear();
  // Rows follow one another without gaps, with the same heights as were summed above, so the last
  // one ends a padding and a border short of the bottom edge.
  int y = top + kBorder + padding;
  for (const Shown& e : m_shown) {
    const int h = e.caption.empty() ? separatorHeight : entryHeight;
    m_rows.push_back({left + kBorder, y, left + width - kBorder, y + h});
    y += h;
  }
}

const std::string& PopupMenu::Caption(int index) const {
  assert(index >= 0 && index < Count());
  return m_shown[static_cast<std::size_t>(index)].caption;
}

int PopupMenu::EntryWithAccessKey(char key) const {
  for (int i = 0; i < Count(); ++i) {
    const Shown& e = m_shown[static_cast<std::size_t>(i)];
    if (e.accessAt != std::string::npos && UpperAscii(e.caption[e.accessAt]) == key) return i;
  }
  return -1;
}

void PopupMenu::ShowAccessKeys() {
  if (m_showAccessKeys) return;
  m_showAccessKeys = true;
  if (m_hooks.invalidate) m_hooks.invalidate(m_bounds);
}

std::function<void()> PopupMenu::TakeChoice(int index) {
  assert(index >= 0 && index < Count());
  // The action is moved out so that it can outlive the menu, which leaves the entry's own spent:
  // take it once.
  return std::move(m_entries[static_cast<std::size_t>(index)].choose);
}

TRect PopupMenu::EntryRect(int index) const {
  if (index < 0 || index >= Count()) return {};
  return m_rows[static_cast<std::size_t>(index)];
}

int PopupMenu::EntryAt(TPoint client) const {
  for (int i = 0; i < Count(); ++i) {
    if (EntryRect(i).Contains(client)) return i;
  }
  return -1;
}

bool PopupMenu::Choosable(int index) const {
  return index >= 0 && index < Count() && m_entries[static_cast<std::size_t>(index)].enabled &&
         !Caption(index).empty();
}

// --- the highlight -------------------------------------------------------------

void PopupMenu::Highlight(int index) {
  if (index == m_highlighted) return;
  const int old = m_highlighted;
  m_highlighted = index;
  if (m_hooks.invalidate) {
    // An index of -1 on either side gives an empty rectangle here, and Announce finds no item for
    // it. The new index is already stored, so a state read during the announcements agrees with
    // them.
    m_hooks.invalidate(EntryRect(old));
    m_hooks.invalidate(EntryRect(index));
  }
  Announce(AccessibleEvent::Type::FocusLost, old);
  Announce(AccessibleEvent::Type::FocusGained, index);
}

void PopupMenu::PointerAt(TPoint client) {
  const int under = EntryAt(client);
  // A separator, a disabled entry or the padding clears the highlight instead of keeping the last
  // one.
  Highlight(Choosable(under) ? under : -1);
}

void PopupMenu::Step(int direction) {
  const int n = Count();
  if (n == 0) return;
  // From nothing highlighted, Down starts at the first entry and Up at the last.
  int i = m_highlighted >= 0 ? m_highlighted : (direction > 0 ? n - 1 : 0);
  // After n tries the search is back at its start, so it ends even when nothing is choosable, and
  // the highlight then stays as it was. Adding n keeps the remainder from going negative: up from
  // 0 among 4 entries gives (0 - 1 + 4) % 4 = 3.
  for (int tried = 0; tried < n; ++tried) {
    i = (i + direction + n) % n;
    if (Choosable(i)) {
      Highlight(i);
      return;
    }
  }
}

void PopupMenu::HighlightFirst() {
  for (int i = 0; i < Count(); ++i) {
    if (Choosable(i)) {
      Highlight(i);
      return;
    }
  }
}

void PopupMenu::HighlightLast() {
  for (int i = Count() - 1; i >= 0; --i) {
    if (Choosable(i)) {
      Highlight(i);
      return;
    }
  }
}

// --- look ------------------------------------------------------------------------

void PopupMenu::Paint(Painter& painter) const {
  std::vector<theme::MenuEntryLook> entries;
  entries.reserve(m_entries.size());
  for (int i = 0; i < Count(); ++i) {
    const Shown& e = m_shown[static_cast<std::size_t>(i)];
    entries.push_back({.bounds = EntryRect(i),
                       .caption = e.caption,
                       .accessAt = m_showAccessKeys ? e.accessAt : std::string::npos,
                       .separator = e.caption.empty(),
                       .enabled = m_entries[static_cast<std::size_t>(i)].enabled,
                       .highlighted = i == m_highlighted});
  }
  theme::DrawMenu(painter, {.bounds = m_bounds,
                            .face = &m_owner.Font().Face(),
                            .textInset = m_textInset,
                            .entries = entries});
}

// --- assistive technology ------------------------------------------------------------

AccessibleNode& PopupMenu::Accessible() {
  // Built on first request and then kept, so the nodes handed out stay the same for as long as the
  // menu lives.
  if (m_accessible == nullptr) m_accessible = std::make_unique<PopupMenuAccessible>(*this);
  return *m_accessible;
}

AccessibilityBridge* PopupMenu::ListeningBridge() const {
  const TApplication* app = m_owner.Application();
  return app != nullptr ? app->Accessibility() : nullptr;
}

void PopupMenu::Announce(AccessibleEvent::Type type, int index) {
  AccessibilityBridge* bridge = ListeningBridge();
  if (bridge == nullptr) return;
  AccessibleNode* item = static_cast<PopupMenuAccessible&>(Accessible()).ItemOf(index);
  if (item == nullptr) return;
  AccessibleEvent event;
  event.type = type;
  event.node = item;
  bridge->Announce(event);
}

void PopupMenu::AnnounceRemoved() {
  AccessibilityBridge* bridge = ListeningBridge();
  // Without a description built, no node was ever handed out, so there is nothing to report as
  // removed.
  if (bridge == nullptr || m_accessible == nullptr) return;
  AccessibleEvent event;
  event.type = AccessibleEvent::Type::Removed;
  // The items are reported before the menu node that owns them. The events carry pointers to live
  // nodes, so this has to run before the menu is destroyed.
  for (AccessibleNode* item : m_accessible->Children()) {
    event.node = item;
    bridge->Announce(event);
  }
  event.node = m_accessible.get();
  bridge->Announce(event);
}

bool PopupMenu::ChooseFromOutside(int index) {
  if (!Choosable(index) || !m_hooks.choose) return false;
  // The window closes the menu before the entry acts: nothing of it is
  // touched after the hook.
  const std::function<void(int)> choose = m_hooks.choose;
  if (TApplication* app = m_owner.Application()) {
    app->RunGuarded([&choose, index] { choose(index); });
  } else {
    choose(index);
  }
  return true;
}

}  // namespace mp
