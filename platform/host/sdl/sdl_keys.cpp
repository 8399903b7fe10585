/*
 * Turns SDL key symbols and modifier masks into the platform's own codes, with no state kept
 * between calls. A key press is matched by its layout symbol first, through arithmetic for letters
 * and digits and two constant tables for the rest, and by its scancode only when the symbol
 * matches nothing. The modifier functions work on the SDL mask alone, and the chord variant
 * narrows that mask before handing it to the general one.
 */
#include "platform/host/sdl/sdl_keys.h"

#include <array>

namespace mp {

namespace {

// Several symbols may share one key, as both Shift keys do, so the table can't be read backwards
// to a single SDL symbol.
struct KeyRow {
  SDL_Keycode sym;
  Key key;
};

// Keys with a name of their own. The keypad's digit keys are listed apart
// because Num Lock decides what they are.
constexpr std::array kNamedKeys{
    KeyRow{SDLK_BACKSPACE, Key::Backspace},
    KeyRow{SDLK_TAB, Key::Tab},
    KeyRow{SDLK_RETURN, Key::Enter},
    KeyRow{SDLK_KP_ENTER, Key::Enter},
    KeyRow{SDLK_LSHIFT, Key::Shift},
    KeyRow{SDLK_RSHIFT, Key::Shift},
    KeyRow{SDLK_LCTRL, Key::Ctrl},
    KeyRow{SDLK_RCTRL, Key::Ctrl},
    KeyRow{SDLK_LALT, Key::Alt},
    KeyRow{SDLK_RALT, Key::Alt},
    KeyRow{SDLK_PAUSE, Key::Pause},
    KeyRow{SDLK_CAPSLOCK, Key::CapsLock},
    KeyRow{SDLK_ESCAPE, Key::Escape},
    KeyRow{SDLK_SPACE, Key::Space},
    KeyRow{SDLK_PAGEUP, Key::PageUp},
    KeyRow{SDLK_PAGEDOWN, Key::PageDown},
    KeyRow{SDLK_END, Key::End},
    KeyRow{SDLK_HOME, Key::Home},
    KeyRow{SDLK_LEFT, Key::Left},
    KeyRow{SDLK_UP, Key::Up},
    KeyRow{SDLK_RIGHT, Key::Right},
    KeyRow{SDLK_DOWN, Key::Down},
    KeyRow{SDLK_PRINTSCREEN, Key::PrintScreen},
    KeyRow{SDLK_INSERT, Key::Insert},
    KeyRow{SDLK_DELETE, Key::Delete},
    KeyRow{SDLK_LGUI, Key::LeftWin},
    KeyRow{SDLK_RGUI, Key::RightWin},
    KeyRow{SDLK_APPLICATION, Key::Apps},
    KeyRow{SDLK_KP_MULTIPLY, Key::Multiply},
    KeyRow{SDLK_KP_PLUS, Key::Add},
    KeyRow{SDLK_KP_MINUS, Key::Subtract},
    KeyRow{SDLK_KP_DIVIDE, Key::Divide},
    KeyRow{SDLK_F1, Key::F1},
    KeyRow{SDLK_F2, Key::F2},
    KeyRow{SDLK_F3, Key::F3},
    KeyRow{SDLK_F4, Key::F4},
    KeyRow{SDLK_F5, Key::F5},
    KeyRow{SDLK_F6, Key::F6},
    KeyRow{SDLK_F7, Key::F7},
    KeyRow{SDLK_F8, Key::F8},
    KeyRow{SDLK_F9, Key::F9},
    KeyRow{SDLK_F10, Key::F10},
    KeyRow{SDLK_F11, Key::F11},
    KeyRow{SDLK_F12, Key::F12},
    KeyRow{SDLK_NUMLOCKCLEAR, Key::NumLock},
    KeyRow{SDLK_SCROLLLOCK, Key::ScrollLock},
    KeyRow{SDLK_SEMICOLON, Key::Semicolon},
    KeyRow{SDLK_EQUALS, Key::Equals},
    KeyRow{SDLK_COMMA, Key::Comma},
    KeyRow{SDLK_MINUS, Key::Minus},
    KeyRow{SDLK_PERIOD, Key::Period},
    KeyRow{SDLK_SLASH, Key::Slash},
    KeyRow{SDLK_BACKQUOTE, Key::Backquote},
    KeyRow{SDLK_LEFTBRACKET, Key::LeftBracket},
    KeyRow{SDLK_BACKSLASH, Key::Backslash},
    KeyRow{SDLK_RIGHTBRACKET, Key::RightBracket},
    KeyRow{SDLK_QUOTE, Key::Quote},
};

// The keypad's digit keys: with Num Lock the digits, without it the
// navigation keys printed beside them (5 is Clear).
struct KeypadRow {
  SDL_Keycode sym;
  Key withNumLock;
  Key withoutNumLock;
};
constexpr std::array kKeypad{
    KeypadRow{SDLK_KP_0, Key::NumPad0, Key::Insert},
    KeypadRow{SDLK_KP_1, Key::NumPad1, Key::End},
    KeypadRow{SDLK_KP_2, Key::NumPad2, Key::Down},
    KeypadRow{SDLK_KP_3, Key::NumPad3, Key::PageDown},
    KeypadRow{SDLK_KP_4, Key::NumPad4, Key::Left},
    KeypadRow{SDLK_KP_5, Key::NumPad5, Key::Clear},
    KeypadRow{SDLK_KP_6, Key::NumPad6, Key::Right},
    KeypadRow{SDLK_KP_7, Key::NumPad7, Key::Home},
    KeypadRow{SDLK_KP_8, Key::NumPad8, Key::Up},
    KeypadRow{SDLK_KP_9, Key::NumPad9, Key::PageUp},
    KeypadRow{SDLK_KP_PERIOD, Key::Decimal, Key::Delete},
};

}  // namespace

// The order of the lookups matters: the symbol wins over the place. On a Dvorak layout the key at
// the US Z place sends a semicolon, so it becomes Key::Semicolon here and never reaches the
// scancode test that would call it Z.
Key KeyFromSdl(const SDL_Keysym& keysym) {
  const SDL_Keycode sym = keysym.sym;
  // Relies on consecutive codes from Key::A on: SDLK_c lies 2 past SDLK_a and gives the code of
  // Key::A plus 2.
  if (sym >= SDLK_a && sym <= SDLK_z) return KeyFromCode(KeyCode(Key::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return KeyFromCode(KeyCode(Key::D0) + (sym - SDLK_0));
  for (const KeyRow& row : kNamedKeys) {
    if (row.sym == sym) return row.key;
  }
  for (const KeypadRow& row : kKeypad) {
    if (row.sym == sym) {
      // Num Lock is read from the state stored with this key press, not from the keyboard as it is
      // now.
      return (keysym.mod & KMOD_NUM) != 0 ? row.withNumLock : row.withoutNumLock;
    }
  }
  // A layout without Latin letters: the letter or digit at the key's place.
  const SDL_Scancode sc = keysym.scancode;
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    return KeyFromCode(KeyCode(Key::A) + (sc - SDL_SCANCODE_A));
  }
  // SDL's scancodes run 1 to 9 and then 0, so zero needs its own test below. Scancode 4 is 3 past
  // scancode 1, which gives D0 + 1 + 3, the digit 4.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
    return KeyFromCode(KeyCode(Key::D0) + 1 + (sc - SDL_SCANCODE_1));
  }
  if (sc == SDL_SCANCODE_0) return Key::D0;
  return Key::None;
}

// Each KMOD mask tested covers the left and right key, so either sets the bit. Num Lock, Caps Lock
// and the GUI keys are dropped.
unsigned ModsFromSdl(Uint16 mod) {
  return ((mod & KMOD_SHIFT) != 0 ? unsigned{kModShift} : 0U) |
         ((mod & KMOD_CTRL) != 0 ? unsigned{kModCtrl} : 0U) |
         ((mod & KMOD_ALT) != 0 ? unsigned{kModAlt} : 0U);
}

// The mask must be cut before the conversion, since kModAlt no longer tells left from right. Left
// Ctrl with right Alt yields kModCtrl alone, and Shift never appears in the result.
unsigned ChordModsFromSdl(Uint16 mod) {
  return ModsFromSdl(static_cast<Uint16>(mod & (KMOD_CTRL | KMOD_LALT)));
}

}  // namespace mp
