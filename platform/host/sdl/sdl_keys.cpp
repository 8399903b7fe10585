#include "platform/host/sdl/sdl_keys.h"

#include <array>

namespace mp {

namespace {

struct KeyRow {
  SDL_Keycode sym;
  int code;  // the virtual-key number
};

// Keys with a name of their own. The keypad's digit keys are listed apart
// because Num Lock decides what they are.
constexpr std::array kNamedKeys{
    KeyRow{SDLK_BACKSPACE, 8},      KeyRow{SDLK_TAB, 9},
    KeyRow{SDLK_RETURN, 13},        KeyRow{SDLK_KP_ENTER, 13},
    KeyRow{SDLK_LSHIFT, 16},        KeyRow{SDLK_RSHIFT, 16},
    KeyRow{SDLK_LCTRL, 17},         KeyRow{SDLK_RCTRL, 17},
    KeyRow{SDLK_LALT, 18},          KeyRow{SDLK_RALT, 18},
    KeyRow{SDLK_PAUSE, 19},         KeyRow{SDLK_CAPSLOCK, 20},
    KeyRow{SDLK_ESCAPE, 27},        KeyRow{SDLK_SPACE, 32},
    KeyRow{SDLK_PAGEUP, 33},        KeyRow{SDLK_PAGEDOWN, 34},
    KeyRow{SDLK_END, 35},           KeyRow{SDLK_HOME, 36},
    KeyRow{SDLK_LEFT, 37},          KeyRow{SDLK_UP, 38},
    KeyRow{SDLK_RIGHT, 39},         KeyRow{SDLK_DOWN, 40},
    KeyRow{SDLK_PRINTSCREEN, 44},   KeyRow{SDLK_INSERT, 45},
    KeyRow{SDLK_DELETE, 46},        KeyRow{SDLK_LGUI, 91},
    KeyRow{SDLK_RGUI, 92},          KeyRow{SDLK_APPLICATION, 93},
    KeyRow{SDLK_KP_MULTIPLY, 106},  KeyRow{SDLK_KP_PLUS, 107},
    KeyRow{SDLK_KP_MINUS, 109},     KeyRow{SDLK_KP_DIVIDE, 111},
    KeyRow{SDLK_F1, 112},           KeyRow{SDLK_F2, 113},
    KeyRow{SDLK_F3, 114},           KeyRow{SDLK_F4, 115},
    KeyRow{SDLK_F5, 116},           KeyRow{SDLK_F6, 117},
    KeyRow{SDLK_F7, 118},           KeyRow{SDLK_F8, 119},
    KeyRow{SDLK_F9, 120},           KeyRow{SDLK_F10, 121},
    KeyRow{SDLK_F11, 122},          KeyRow{SDLK_F12, 123},
    KeyRow{SDLK_NUMLOCKCLEAR, 144}, KeyRow{SDLK_SCROLLLOCK, 145},
    KeyRow{SDLK_SEMICOLON, 186},    KeyRow{SDLK_EQUALS, 187},
    KeyRow{SDLK_COMMA, 188},        KeyRow{SDLK_MINUS, 189},
    KeyRow{SDLK_PERIOD, 190},       KeyRow{SDLK_SLASH, 191},
    KeyRow{SDLK_BACKQUOTE, 192},    KeyRow{SDLK_LEFTBRACKET, 219},
    KeyRow{SDLK_BACKSLASH, 220},    KeyRow{SDLK_RIGHTBRACKET, 221},
    KeyRow{SDLK_QUOTE, 222},
};

// The keypad's digit keys: with Num Lock the digits, without it the
// navigation keys printed beside them (5 is Clear).
struct KeypadRow {
  SDL_Keycode sym;
  int withNumLock;
  int withoutNumLock;
};
constexpr std::array kKeypad{
    KeypadRow{SDLK_KP_0, 96, 45},       KeypadRow{SDLK_KP_1, 97, 35},
    KeypadRow{SDLK_KP_2, 98, 40},       KeypadRow{SDLK_KP_3, 99, 34},
    KeypadRow{SDLK_KP_4, 100, 37},      KeypadRow{SDLK_KP_5, 101, 12},
    KeypadRow{SDLK_KP_6, 102, 39},      KeypadRow{SDLK_KP_7, 103, 36},
    KeypadRow{SDLK_KP_8, 104, 38},      KeypadRow{SDLK_KP_9, 105, 33},
    KeypadRow{SDLK_KP_PERIOD, 110, 46},
};

}  // namespace

Key KeyFromSdl(const SDL_Keysym& keysym) {
  const SDL_Keycode sym = keysym.sym;
  if (sym >= SDLK_a && sym <= SDLK_z) return KeyFromCode(KeyCode(Key::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return KeyFromCode(KeyCode(Key::D0) + (sym - SDLK_0));
  for (const KeyRow& row : kNamedKeys) {
    if (row.sym == sym) return KeyFromCode(row.code);
  }
  for (const KeypadRow& row : kKeypad) {
    if (row.sym == sym) {
      return KeyFromCode((keysym.mod & KMOD_NUM) != 0 ? row.withNumLock : row.withoutNumLock);
    }
  }
  // A layout without Latin letters: the letter or digit at the key's place.
  const SDL_Scancode sc = keysym.scancode;
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    return KeyFromCode(KeyCode(Key::A) + (sc - SDL_SCANCODE_A));
  }
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
    return KeyFromCode(KeyCode(Key::D0) + 1 + (sc - SDL_SCANCODE_1));
  }
  if (sc == SDL_SCANCODE_0) return Key::D0;
  return Key::None;
}

unsigned ModsFromSdl(Uint16 mod) {
  return ((mod & KMOD_SHIFT) != 0 ? unsigned{kModShift} : 0U) |
         ((mod & KMOD_CTRL) != 0 ? unsigned{kModCtrl} : 0U) |
         ((mod & KMOD_ALT) != 0 ? unsigned{kModAlt} : 0U);
}

}  // namespace mp
