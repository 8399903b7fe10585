/*
 * Turns an SDL key event into the KeyStroke that SdlHost offers to assistive technology: an X
 * keysym, X modifier bits and the text the key types. The modifiers are translated first, because
 * the keypad's keysyms depend on Num Lock. Two tables then give the keysyms of named keys, and a
 * key in neither is taken by its character code. Shift and then Caps Lock are applied to
 * characters, and the text is worked out last, from the final keysym and modifiers. Nothing is
 * kept between events.
 */
#include "platform/host/sdl/sdl_key_stroke.h"

#include <array>

#include "platform/host/atspi/keysym_names.h"
#include "platform/host/sdl/x11_desktop.h"

namespace mp {

namespace {

// X's modifier bits.
constexpr std::uint32_t kShiftMask = 1U << 0;
constexpr std::uint32_t kLockMask = 1U << 1;
constexpr std::uint32_t kControlMask = 1U << 2;
constexpr std::uint32_t kMod1Mask = 1U << 3;  // Alt
constexpr std::uint32_t kMod2Mask = 1U << 4;  // Num Lock
constexpr std::uint32_t kMod4Mask = 1U << 6;  // Super
constexpr std::uint32_t kMod5Mask = 1U << 7;  // AltGr

// A modifier of 0 marks a key that holds none, so its stroke's modifiers need no correction.
struct KeyRow {
  SDL_Keycode sym = 0;
  std::uint32_t keysym = 0;
  std::uint32_t modifier = 0;  // the bit a modifier key holds
};

// Return, Tab, Escape, Backspace and Delete have SDL codes that look like characters; their rows
// here keep them from being taken as such. Right Alt shares AltGr's keysym and bit.
constexpr std::array kKeys{
    KeyRow{SDLK_BACKSPACE, 0xff08},
    KeyRow{SDLK_TAB, 0xff09},
    KeyRow{SDLK_CLEAR, 0xff0b},
    KeyRow{SDLK_RETURN, 0xff0d},
    KeyRow{SDLK_PAUSE, 0xff13},
    KeyRow{SDLK_SCROLLLOCK, 0xff14},
    KeyRow{SDLK_ESCAPE, 0xff1b},
    KeyRow{SDLK_HOME, 0xff50},
    KeyRow{SDLK_LEFT, 0xff51},
    KeyRow{SDLK_UP, 0xff52},
    KeyRow{SDLK_RIGHT, 0xff53},
    KeyRow{SDLK_DOWN, 0xff54},
    KeyRow{SDLK_PAGEUP, 0xff55},
    KeyRow{SDLK_PAGEDOWN, 0xff56},
    KeyRow{SDLK_END, 0xff57},
    KeyRow{SDLK_PRINTSCREEN, 0xff61},
    KeyRow{SDLK_INSERT, 0xff63},
    KeyRow{SDLK_APPLICATION, 0xff67},
    KeyRow{SDLK_DELETE, 0xffff},
    KeyRow{SDLK_NUMLOCKCLEAR, 0xff7f},
    KeyRow{SDLK_KP_ENTER, 0xff8d},
    KeyRow{SDLK_KP_MULTIPLY, 0xffaa},
    KeyRow{SDLK_KP_PLUS, 0xffab},
    KeyRow{SDLK_KP_MINUS, 0xffad},
    KeyRow{SDLK_KP_DIVIDE, 0xffaf},
    KeyRow{SDLK_F1, 0xffbe},
    KeyRow{SDLK_F2, 0xffbf},
    KeyRow{SDLK_F3, 0xffc0},
    KeyRow{SDLK_F4, 0xffc1},
    KeyRow{SDLK_F5, 0xffc2},
    KeyRow{SDLK_F6, 0xffc3},
    KeyRow{SDLK_F7, 0xffc4},
    KeyRow{SDLK_F8, 0xffc5},
    KeyRow{SDLK_F9, 0xffc6},
    KeyRow{SDLK_F10, 0xffc7},
    KeyRow{SDLK_F11, 0xffc8},
    KeyRow{SDLK_F12, 0xffc9},
    KeyRow{SDLK_LSHIFT, 0xffe1, kShiftMask},
    KeyRow{SDLK_RSHIFT, 0xffe2, kShiftMask},
    KeyRow{SDLK_LCTRL, 0xffe3, kControlMask},
    KeyRow{SDLK_RCTRL, 0xffe4, kControlMask},
    KeyRow{SDLK_CAPSLOCK, 0xffe5, kLockMask},
    KeyRow{SDLK_LALT, 0xffe9, kMod1Mask},
    KeyRow{SDLK_RALT, 0xfe03, kMod5Mask},
    KeyRow{SDLK_LGUI, 0xffeb, kMod4Mask},
    KeyRow{SDLK_RGUI, 0xffec, kMod4Mask},
    KeyRow{SDLK_MODE, 0xfe03, kMod5Mask},
};

// The keypad's keys: with Num Lock their digits, without it the moves
// printed beside them.
struct KeypadRow {
  SDL_Keycode sym;
  std::uint32_t withNumLock;
  std::uint32_t withoutNumLock;
};
constexpr std::array kKeypad{
    KeypadRow{SDLK_KP_0, 0xffb0, 0xff9e},      KeypadRow{SDLK_KP_1, 0xffb1, 0xff9c},
    KeypadRow{SDLK_KP_2, 0xffb2, 0xff99},      KeypadRow{SDLK_KP_3, 0xffb3, 0xff9b},
    KeypadRow{SDLK_KP_4, 0xffb4, 0xff96},      KeypadRow{SDLK_KP_5, 0xffb5, 0xff9d},
    KeypadRow{SDLK_KP_6, 0xffb6, 0xff98},      KeypadRow{SDLK_KP_7, 0xffb7, 0xff95},
    KeypadRow{SDLK_KP_8, 0xffb8, 0xff97},      KeypadRow{SDLK_KP_9, 0xffb9, 0xff9a},
    KeypadRow{SDLK_KP_PERIOD, 0xffae, 0xff9f},
};

// The keysym of a key of a character: Latin-1 as it is, the rest of Unicode
// above 0x01000000.
std::uint32_t CharacterKeysym(char32_t ch) {
  // "é" (U+00E9) stays 0xe9; "ф" (U+0444) becomes 0x01000444.
  return ch <= 0xff ? static_cast<std::uint32_t>(ch) : 0x01000000U + static_cast<std::uint32_t>(ch);
}

// ASCII only: the two cases of these letters differ in the bit 0x20, which the Caps Lock step
// flips.
bool IsLetter(std::uint32_t keysym) {
  return (keysym >= 'a' && keysym <= 'z') || (keysym >= 'A' && keysym <= 'Z');
}

// The text a key of this keysym types, with the modifiers held: nothing
// with Control or Alt, which make it a command.
std::string TypedText(std::uint32_t keysym, std::uint32_t modifiers) {
  // AltGr is Mod5, so characters reached with it still count as typed.
  if ((modifiers & (kControlMask | kMod1Mask)) != 0) return {};
  // The keypad's digits and signs type what they show.
  if (keysym >= 0xffb0 && keysym <= 0xffb9)
    return std::string(1, static_cast<char>('0' + (keysym - 0xffb0)));
  switch (keysym) {
    case 0xffaa: return "*";
    case 0xffab: return "+";
    case 0xffad: return "-";
    case 0xffaf: return "/";
    default: break;
  }
  // Printable ASCII, printable Latin-1 and the Unicode keysyms. Function keysyms such as 0xff0d
  // (Return) lie between the ranges and type nothing.
  const bool character = (keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff) ||
                         (keysym >= 0x01000100 && keysym <= 0x0110ffff);
  return character ? KeysymName(keysym) : std::string();
}

}  // namespace

// Left and right Shift, Control and Super share a bit, but the two Alts do not: the left is Mod1,
// the right Mod5 as AltGr.
std::uint32_t XModifiersFromSdl(Uint16 mod) {
  std::uint32_t mask = 0;
  if ((mod & KMOD_SHIFT) != 0) mask |= kShiftMask;
  if ((mod & KMOD_CAPS) != 0) mask |= kLockMask;
  if ((mod & KMOD_CTRL) != 0) mask |= kControlMask;
  if ((mod & KMOD_LALT) != 0) mask |= kMod1Mask;
  if ((mod & KMOD_NUM) != 0) mask |= kMod2Mask;
  if ((mod & KMOD_GUI) != 0) mask |= kMod4Mask;
  if ((mod & (KMOD_RALT | KMOD_MODE)) != 0) mask |= kMod5Mask;
  return mask;
}

KeyStroke KeyStrokeFromSdl(const SDL_KeyboardEvent& event, const X11Desktop* x11) {
  KeyStroke key;
  key.press = event.type == SDL_KEYDOWN;
  // Milliseconds on SDL's own clock, not an X server's time.
  key.timeMs = event.timestamp;
  key.modifiers = XModifiersFromSdl(event.keysym.mod);
  const SDL_Keycode sym = event.keysym.sym;
  std::uint32_t modifierBit = 0;
  for (const KeyRow& row : kKeys) {
    if (row.sym == sym) {
      key.keysym = row.keysym;
      modifierBit = row.modifier;
    }
  }
  for (const KeypadRow& row : kKeypad) {
    if (row.sym == sym) {
      key.keysym = (key.modifiers & kMod2Mask) != 0 ? row.withNumLock : row.withoutNumLock;
    }
  }
  // SDL's state already counts the modifier key itself: X's does not yet on
  // its press, and still does on its release.
  if (modifierBit != 0 && modifierBit != kLockMask) {
    // Pressing Shift alone gives modifiers 0, releasing it gives 1. Caps Lock is left out because
    // its bit tells a locked state, not a key held down.
    key.modifiers = key.press ? key.modifiers & ~modifierBit : key.modifiers | modifierBit;
  }
  // Codes with the scancode bit stand for keys without a character: F13, in neither table, keeps
  // keysym 0.
  const bool character = key.keysym == 0 && sym > 0 && (sym & SDLK_SCANCODE_MASK) == 0;
  const bool shifted = (key.modifiers & kShiftMask) != 0;
  // SDL's code is the unshifted character, "a" even for Shift+A, so Shift is applied below.
  if (character) key.keysym = CharacterKeysym(static_cast<char32_t>(sym));
  if (x11 != nullptr && key.keysym != 0) {
    const auto [code, atLevel] = x11->KeyFor(key.keysym, character && shifted);
    key.keycode = code;
    // A named key takes only its keycode from the display; its keysym stays the table's.
    if (character) key.keysym = atLevel;
  } else if (character && shifted && key.keysym >= 'a' && key.keysym <= 'z') {
    key.keysym -= 'a' - 'A';
  }
  // Caps Lock turns the letters the other way.
  if (character && IsLetter(key.keysym) && (key.modifiers & kLockMask) != 0) {
    // This must follow Shift: "a" with Shift is "A" by now and flips back to "a". Flipped first,
    // it would miss the a–z test above and stay "A".
    key.keysym ^= 0x20U;
  }
  key.text = TypedText(key.keysym, key.modifiers);
  return key;
}

}  // namespace mp
