// How a popup menu looks: a light face inside a 1 px border, its entries'
// captions one under another, the highlighted entry in the highlight
// colours, a disabled one in grey, an access key underlined where the menu
// shows them, and a thin line for a separator. The menu
// decides every rectangle (its hit-testing uses the same ones); this only
// picks colours and draws.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/graphics/geometry.h"

namespace mp {
class FontFace;
class Painter;
}  // namespace mp

namespace mp::theme {

struct MenuEntryLook {
  TRect bounds;              // the entry's row inside the menu's border
  std::string_view caption;  // UTF-8, one line; empty for a separator
  // The byte in the caption where the underlined access key starts; npos for none.
  std::size_t accessAt = std::string_view::npos;
  bool separator = false;
  bool enabled = true;
  bool highlighted = false;
};

struct MenuLook {
  TRect bounds;  // the whole menu, its border included
  const FontFace* face = nullptr;
  int textInset = 0;  // from an entry's left edge to its caption
  std::span<const MenuEntryLook> entries;
};

void DrawMenu(Painter& painter, const MenuLook& look);

}  // namespace mp::theme
