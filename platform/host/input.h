// The seam's input vocabulary, which the hosts report with every event:
// keys, mouse buttons and the modifier keys held.
#pragma once

namespace mp {

// Key codes (the virtual-key numbering: letters and digits are their ASCII
// upper-case codes).
enum class Key : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Clear = 12,
  Enter = 13,
  Shift = 16,
  Ctrl = 17,
  Alt = 18,
  Pause = 19,
  CapsLock = 20,
  Escape = 27,
  Space = 32,
  PageUp = 33,
  PageDown = 34,
  End = 35,
  Home = 36,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  PrintScreen = 44,
  Insert = 45,
  Delete = 46,
  D0 = 48,
  D1 = 49,
  D2 = 50,
  D3 = 51,
  D4 = 52,
  D5 = 53,
  D6 = 54,
  D7 = 55,
  D8 = 56,
  D9 = 57,
  A = 65,
  B = 66,
  C = 67,
  D = 68,
  E = 69,
  F = 70,
  G = 71,
  H = 72,
  I = 73,
  J = 74,
  K = 75,
  L = 76,
  M = 77,
  N = 78,
  O = 79,
  P = 80,
  Q = 81,
  R = 82,
  S = 83,
  T = 84,
  U = 85,
  V = 86,
  W = 87,
  X = 88,
  Y = 89,
  Z = 90,
  LeftWin = 91,
  RightWin = 92,
  Apps = 93,
  NumPad0 = 96,
  NumPad1 = 97,
  NumPad2 = 98,
  NumPad3 = 99,
  NumPad4 = 100,
  NumPad5 = 101,
  NumPad6 = 102,
  NumPad7 = 103,
  NumPad8 = 104,
  NumPad9 = 105,
  Multiply = 106,
  Add = 107,
  Subtract = 109,
  Decimal = 110,
  Divide = 111,
  F1 = 112,
  F2 = 113,
  F3 = 114,
  F4 = 115,
  F5 = 116,
  F6 = 117,
  F7 = 118,
  F8 = 119,
  F9 = 120,
  F10 = 121,
  F11 = 122,
  F12 = 123,
  NumLock = 144,
  ScrollLock = 145,
  Semicolon = 186,
  Equals = 187,
  Comma = 188,
  Minus = 189,
  Period = 190,
  Slash = 191,
  Backquote = 192,
  LeftBracket = 219,
  Backslash = 220,
  RightBracket = 221,
  Quote = 222,
};

constexpr Key KeyFromCode(int code) {
  return static_cast<Key>(code);
}
constexpr int KeyCode(Key key) {
  return static_cast<int>(key);
}
constexpr bool IsLetterKey(Key key) {
  return key >= Key::A && key <= Key::Z;
}
constexpr bool IsDigitKey(Key key) {
  return key >= Key::D0 && key <= Key::D9;
}

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier keys held. The bits are the shift state's own (ssShift, ssAlt,
// ssCtrl), so the window adds the held buttons to them as they are.
enum KeyMod : unsigned { kModShift = 1U << 0U, kModAlt = 1U << 1U, kModCtrl = 1U << 2U };

// The modifier a key is, or 0 for the other keys.
constexpr unsigned ModifierBit(Key key) {
  switch (key) {
    case Key::Shift: return kModShift;
    case Key::Ctrl: return kModCtrl;
    case Key::Alt: return kModAlt;
    default: return 0;
  }
}

}  // namespace mp
