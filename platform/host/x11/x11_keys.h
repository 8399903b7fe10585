// The X server's keys become the platform's Key (the virtual-key numbering)
// here: by the keysym the layout gives a key, and by the key's place on the
// keyboard where that names no letter or digit.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include "platform/host/input.h"

namespace mp {

// The platform key for `code` in `layout` of `keymap`; Key::None for keys
// the platform has no code for. Letters and digits follow the layout's
// unshifted keysym where it is a Latin letter or a digit, and otherwise the
// letter or digit printed at the key's place on a US keyboard, so Ctrl+[the
// key marked A] is Ctrl+A under any layout. The keypad's digit keys follow
// Num Lock.
Key KeyOfX11Key(xkb_keymap* keymap, xkb_keycode_t code, xkb_layout_index_t layout, bool numLock);

// The letter or digit key at the place of the key named `name` in the
// keymap (XKB's four-character names, "AC01" is the key marked A), or
// Key::None for the keys that carry neither.
Key KeyAtPlace(const char* name);

}  // namespace mp
