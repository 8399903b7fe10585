// Sizes the platform states in pixels at 96 pixels per inch (arrow buttons,
// thumbs, scroll bars), scaled to the screen, and the rounding they share.
#pragma once

namespace mp {

// a * b / c brought to the nearest integer, halves away from zero; c != 0 and
// a * b within 64 bits.
[[nodiscard]] long long MulDivRound(long long a, long long b, long long c);

// A size of `pixelsAt96` at 96 pixels per inch on a screen of
// `pixelsPerInch` (96 when that is not a positive number).
[[nodiscard]] int ScaledPixels(int pixelsAt96, int pixelsPerInch);

}  // namespace mp
