/*
 * Resolves a TColor to the plain RGB value it paints in, looking up negative values in a fixed
 * theme table.
 */
#include "platform/graphics/color.h"

namespace mp {

namespace {

// Light desktop theme. Indexes the platform does not name fall back to black.
TColor SystemColorRGB(std::int32_t index) {
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    default: return RGB(0, 0, 0);
  }
}

}  // namespace

TColor ColorToRGB(TColor color) {
  // A set top bit makes the value negative: clBtnFace is 0xFF00000F, whose low byte 15 selects
  // RGB(240, 240, 240). The bits between are ignored.
  if (color < 0) return SystemColorRGB(color & 0xFF);
  return color & 0x00FFFFFF;
}

}  // namespace mp
