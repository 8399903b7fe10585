// What single characters mean where the program reads text by hand: the
// window definition, the spin field's number and the replay scripts.
#pragma once

namespace mp {

// The value of a hexadecimal digit in either case, or -1.
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace mp
