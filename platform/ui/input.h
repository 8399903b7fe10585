// Input vocabulary shared by the hosts, the loop and the controls: keys,
// mouse buttons and the shift state.
#pragma once

#include <cstdint>

namespace mp {

// Key codes (the virtual-key numbering: letters and digits are their ASCII
// upper-case codes).
enum class Key : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Shift = 16,
  Ctrl = 17,
  Alt = 18,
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

enum TShiftStateFlag : unsigned {
  ssShift = 1U << 0U,
  ssAlt = 1U << 1U,
  ssCtrl = 1U << 2U,
  ssLeft = 1U << 3U,
  ssRight = 1U << 4U,
  ssMiddle = 1U << 5U,
  ssDouble = 1U << 6U,
};

class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(unsigned bits) : m_bits(bits) {}  // NOLINT: sets read as flags
  [[nodiscard]] constexpr bool Contains(TShiftStateFlag f) const { return (m_bits & f) != 0; }
  [[nodiscard]] constexpr unsigned Bits() const { return m_bits; }
  constexpr TShiftState& operator<<(TShiftStateFlag f) {
    m_bits |= f;
    return *this;
  }
  constexpr TShiftState& operator>>(TShiftStateFlag f) {
    m_bits &= ~static_cast<unsigned>(f);
    return *this;
  }
  friend constexpr bool operator==(TShiftState, TShiftState) = default;

 private:
  unsigned m_bits = 0;
};

// Modifier keys held, as the hosts report them with every event.
enum KeyMod : unsigned { kModShift = 1U, kModCtrl = 2U, kModAlt = 4U };

constexpr unsigned ShiftBitsFromMods(unsigned mods) {
  return ((mods & kModShift) != 0 ? unsigned{ssShift} : 0U) |
         ((mods & kModCtrl) != 0 ? unsigned{ssCtrl} : 0U) |
         ((mods & kModAlt) != 0 ? unsigned{ssAlt} : 0U);
}

constexpr TShiftStateFlag ButtonFlag(TMouseButton b) {
  switch (b) {
    case mbLeft: return ssLeft;
    case mbRight: return ssRight;
    case mbMiddle: return ssMiddle;
  }
  return ssLeft;
}

}  // namespace mp
