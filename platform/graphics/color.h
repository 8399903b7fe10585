// TColor: a plain RGB value (red in bits 0-7, green 8-15, blue 16-23) or, when
// negative, a system colour named by its index in the low byte.
#pragma once

#include <cstdint>

namespace mp {

using TColor = std::int32_t;

// System colour indexes the platform knows.
enum SystemColorIndex : std::int32_t {
  COLOR_SCROLLBAR = 0,
  COLOR_WINDOW = 5,
  COLOR_WINDOWTEXT = 8,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_BTNHIGHLIGHT = 20,
};

constexpr TColor SystemColor(std::int32_t index) {
  return static_cast<TColor>(0xFF000000U | static_cast<std::uint32_t>(index & 0xFF));
}

constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>(static_cast<std::uint32_t>(r & 0xFF) |
                             (static_cast<std::uint32_t>(g & 0xFF) << 8U) |
                             (static_cast<std::uint32_t>(b & 0xFF) << 16U));
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR);
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);

// The plain RGB value a colour paints in: system colours through the light
// desktop theme's table, plain values with their top byte cleared.
TColor ColorToRGB(TColor color);

// Surfaces store 0x00RRGGBB words (the byte order a 32-bit XRGB display uses).
using Pixel = std::uint32_t;

constexpr Pixel PixelFromRGB(TColor rgb) {
  const auto v = static_cast<std::uint32_t>(rgb);
  return ((v & 0xFFU) << 16U) | (v & 0xFF00U) | ((v >> 16U) & 0xFFU);
}

constexpr TColor RGBFromPixel(Pixel p) {
  return static_cast<TColor>(((p >> 16U) & 0xFFU) | (p & 0xFF00U) | ((p & 0xFFU) << 16U));
}

inline Pixel PixelOf(TColor color) {
  return PixelFromRGB(ColorToRGB(color));
}

}  // namespace mp
