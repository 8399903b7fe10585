// What single characters mean where the program reads text by hand (the
// window definition, the spin field's number, the replay scripts) and the
// control characters the keyboard types.
#pragma once

namespace mp {

// The value of a hexadecimal digit in either case, or -1.
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The control character that Ctrl with `letter` ('A' to 'Z', either case)
// types: Ctrl+A is 1, Ctrl+Z is 26.
constexpr char32_t CtrlChar(char letter) {
  return static_cast<char32_t>(static_cast<unsigned char>(letter) & 0x1FU);
}

}  // namespace mp
