#include "platform/host/x11/x11_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <cstring>
#include <string_view>

namespace mp {

namespace {

struct KeyRow {
  xkb_keysym_t sym;
  Key key;
};

// Keys with a name of their own, by their unshifted keysym (Shift+Tab's
// ISO_Left_Tab is on the shifted level, so Tab stays Tab). The keypad's digit
// keys are listed apart because Num Lock decides what they are.
constexpr std::array kNamedKeys{
    KeyRow{XKB_KEY_BackSpace, Key::Backspace},
    KeyRow{XKB_KEY_Tab, Key::Tab},
    KeyRow{XKB_KEY_ISO_Left_Tab, Key::Tab},
    KeyRow{XKB_KEY_Return, Key::Enter},
    KeyRow{XKB_KEY_KP_Enter, Key::Enter},
    KeyRow{XKB_KEY_Shift_L, Key::Shift},
    KeyRow{XKB_KEY_Shift_R, Key::Shift},
    KeyRow{XKB_KEY_Control_L, Key::Ctrl},
    KeyRow{XKB_KEY_Control_R, Key::Ctrl},
    KeyRow{XKB_KEY_Alt_L, Key::Alt},
    KeyRow{XKB_KEY_Alt_R, Key::Alt},
    KeyRow{XKB_KEY_Meta_L, Key::Alt},
    KeyRow{XKB_KEY_Meta_R, Key::Alt},
    KeyRow{XKB_KEY_ISO_Level3_Shift, Key::Alt},  // AltGr is the right Alt key
    KeyRow{XKB_KEY_Pause, Key::Pause},
    KeyRow{XKB_KEY_Caps_Lock, Key::CapsLock},
    KeyRow{XKB_KEY_Escape, Key::Escape},
    KeyRow{XKB_KEY_space, Key::Space},
    KeyRow{XKB_KEY_Prior, Key::PageUp},
    KeyRow{XKB_KEY_Next, Key::PageDown},
    KeyRow{XKB_KEY_End, Key::End},
    KeyRow{XKB_KEY_Home, Key::Home},
    KeyRow{XKB_KEY_Left, Key::Left},
    KeyRow{XKB_KEY_Up, Key::Up},
    KeyRow{XKB_KEY_Right, Key::Right},
    KeyRow{XKB_KEY_Down, Key::Down},
    KeyRow{XKB_KEY_Print, Key::PrintScreen},
    KeyRow{XKB_KEY_Insert, Key::Insert},
    KeyRow{XKB_KEY_Delete, Key::Delete},
    KeyRow{XKB_KEY_Super_L, Key::LeftWin},
    KeyRow{XKB_KEY_Super_R, Key::RightWin},
    KeyRow{XKB_KEY_Menu, Key::Apps},
    KeyRow{XKB_KEY_KP_Multiply, Key::Multiply},
    KeyRow{XKB_KEY_KP_Add, Key::Add},
    KeyRow{XKB_KEY_KP_Subtract, Key::Subtract},
    KeyRow{XKB_KEY_KP_Divide, Key::Divide},
    KeyRow{XKB_KEY_F1, Key::F1},
    KeyRow{XKB_KEY_F2, Key::F2},
    KeyRow{XKB_KEY_F3, Key::F3},
    KeyRow{XKB_KEY_F4, Key::F4},
    KeyRow{XKB_KEY_F5, Key::F5},
    KeyRow{XKB_KEY_F6, Key::F6},
    KeyRow{XKB_KEY_F7, Key::F7},
    KeyRow{XKB_KEY_F8, Key::F8},
    KeyRow{XKB_KEY_F9, Key::F9},
    KeyRow{XKB_KEY_F10, Key::F10},
    KeyRow{XKB_KEY_F11, Key::F11},
    KeyRow{XKB_KEY_F12, Key::F12},
    KeyRow{XKB_KEY_Num_Lock, Key::NumLock},
    KeyRow{XKB_KEY_Scroll_Lock, Key::ScrollLock},
    KeyRow{XKB_KEY_semicolon, Key::Semicolon},
    KeyRow{XKB_KEY_equal, Key::Equals},
    KeyRow{XKB_KEY_comma, Key::Comma},
    KeyRow{XKB_KEY_minus, Key::Minus},
    KeyRow{XKB_KEY_period, Key::Period},
    KeyRow{XKB_KEY_slash, Key::Slash},
    KeyRow{XKB_KEY_grave, Key::Backquote},
    KeyRow{XKB_KEY_bracketleft, Key::LeftBracket},
    KeyRow{XKB_KEY_backslash, Key::Backslash},
    KeyRow{XKB_KEY_bracketright, Key::RightBracket},
    KeyRow{XKB_KEY_apostrophe, Key::Quote},
};

// The keypad's digit keys: with Num Lock the digits, without it the
// navigation keys printed beside them (5 is Clear). A key is found by either
// of its two keysyms, so the row holds whichever level Num Lock chose.
struct KeypadRow {
  xkb_keysym_t digit;
  xkb_keysym_t navigation;
  Key withNumLock;
  Key withoutNumLock;
};
constexpr std::array kKeypad{
    KeypadRow{XKB_KEY_KP_0, XKB_KEY_KP_Insert, Key::NumPad0, Key::Insert},
    KeypadRow{XKB_KEY_KP_1, XKB_KEY_KP_End, Key::NumPad1, Key::End},
    KeypadRow{XKB_KEY_KP_2, XKB_KEY_KP_Down, Key::NumPad2, Key::Down},
    KeypadRow{XKB_KEY_KP_3, XKB_KEY_KP_Next, Key::NumPad3, Key::PageDown},
    KeypadRow{XKB_KEY_KP_4, XKB_KEY_KP_Left, Key::NumPad4, Key::Left},
    KeypadRow{XKB_KEY_KP_5, XKB_KEY_KP_Begin, Key::NumPad5, Key::Clear},
    KeypadRow{XKB_KEY_KP_6, XKB_KEY_KP_Right, Key::NumPad6, Key::Right},
    KeypadRow{XKB_KEY_KP_7, XKB_KEY_KP_Home, Key::NumPad7, Key::Home},
    KeypadRow{XKB_KEY_KP_8, XKB_KEY_KP_Up, Key::NumPad8, Key::Up},
    KeypadRow{XKB_KEY_KP_9, XKB_KEY_KP_Prior, Key::NumPad9, Key::PageUp},
    KeypadRow{XKB_KEY_KP_Decimal, XKB_KEY_KP_Delete, Key::Decimal, Key::Delete},
    KeypadRow{XKB_KEY_KP_Separator, XKB_KEY_KP_Delete, Key::Decimal, Key::Delete},
};

// The US keyboard's letter and digit rows by XKB's key names: row (AE the
// digits, AD, AC and AB the letters) and the keys of each, from the left.
struct PlaceRow {
  std::string_view row;
  std::string_view keys;
};
constexpr std::array kPlaces{
    PlaceRow{"AE", "1234567890"},
    PlaceRow{"AD", "QWERTYUIOP"},
    PlaceRow{"AC", "ASDFGHJKL"},
    PlaceRow{"AB", "ZXCVBNM"},
};

xkb_keysym_t SymAtLevel(xkb_keymap* keymap, xkb_keycode_t code, xkb_layout_index_t layout,
                        xkb_level_index_t level) {
  const xkb_keysym_t* syms = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(keymap, code, layout, level, &syms);
  return count == 1 ? syms[0] : XKB_KEY_NoSymbol;
}

}  // namespace

Key KeyAtPlace(const char* name) {
  if (name == nullptr || std::strlen(name) != 4) return Key::None;
  const std::string_view n(name, 4);
  const int tens = n[2] - '0';
  const int ones = n[3] - '0';
  if (tens < 0 || tens > 9 || ones < 0 || ones > 9) return Key::None;
  const int column = tens * 10 + ones;  // from 1 at the left
  for (const PlaceRow& row : kPlaces) {
    if (n.substr(0, 2) != row.row) continue;
    if (column < 1 || column > static_cast<int>(row.keys.size())) return Key::None;
    return KeyFromCode(row.keys[static_cast<std::size_t>(column - 1)]);
  }
  return Key::None;
}

Key KeyOfX11Key(xkb_keymap* keymap, xkb_keycode_t code, xkb_layout_index_t layout, bool numLock) {
  const xkb_keysym_t unshifted = SymAtLevel(keymap, code, layout, 0);
  const xkb_keysym_t shifted = SymAtLevel(keymap, code, layout, 1);
  for (const KeypadRow& row : kKeypad) {
    for (const xkb_keysym_t sym : {unshifted, shifted}) {
      if (sym != XKB_KEY_NoSymbol && (sym == row.digit || sym == row.navigation)) {
        return numLock ? row.withNumLock : row.withoutNumLock;
      }
    }
  }
  const xkb_keysym_t lower = xkb_keysym_to_lower(unshifted);
  if (lower >= XKB_KEY_a && lower <= XKB_KEY_z) {
    return KeyFromCode(KeyCode(Key::A) + static_cast<int>(lower - XKB_KEY_a));
  }
  if (unshifted >= XKB_KEY_0 && unshifted <= XKB_KEY_9) {
    return KeyFromCode(KeyCode(Key::D0) + static_cast<int>(unshifted - XKB_KEY_0));
  }
  for (const KeyRow& row : kNamedKeys) {
    if (row.sym == unshifted) return row.key;
  }
  // A layout without Latin letters: the letter or digit at the key's place.
  return KeyAtPlace(xkb_keymap_key_get_name(keymap, code));
}

}  // namespace mp
