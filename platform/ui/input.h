// The shift state the window gives its controls with mouse events: the
// modifier keys held (the seam's own bits), the buttons held and whether the
// press is a double or a triple click.
#pragma once

#include "platform/host/input.h"

namespace mp {

enum TShiftStateFlag : unsigned {
  ssShift = kModShift,
  ssAlt = kModAlt,
  ssCtrl = kModCtrl,
  ssLeft = 1U << 3U,
  ssRight = 1U << 4U,
  ssMiddle = 1U << 5U,
  ssDouble = 1U << 6U,
  ssTriple = 1U << 7U,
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

constexpr TShiftStateFlag ButtonFlag(TMouseButton b) {
  switch (b) {
    case mbLeft: return ssLeft;
    case mbRight: return ssRight;
    case mbMiddle: return ssMiddle;
  }
  return ssLeft;
}

}  // namespace mp
