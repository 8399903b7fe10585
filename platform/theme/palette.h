// The colours of the visual style: flat and light, 1 px borders, a blue
// accent on focus and hover, pressed parts darker. Control code never picks
// colours; the theme's drawing functions take them from here.
#pragma once

#include "platform/graphics/color.h"

namespace mp::theme {

constexpr TColor kAccent = RGB(0, 120, 215);
constexpr TColor kAccentDark = RGB(0, 84, 153);

constexpr TColor kButtonFace = RGB(225, 225, 225);
constexpr TColor kButtonFaceHot = RGB(229, 241, 251);
constexpr TColor kButtonFacePressed = RGB(204, 228, 247);
constexpr TColor kButtonFaceDisabled = RGB(204, 204, 204);
constexpr TColor kButtonBorder = RGB(173, 173, 173);
constexpr TColor kButtonBorderDisabled = RGB(191, 191, 191);
constexpr TColor kTextDisabled = RGB(131, 131, 131);

constexpr TColor kScrollTrack = RGB(240, 240, 240);
constexpr TColor kScrollThumb = RGB(205, 205, 205);
constexpr TColor kScrollThumbHot = RGB(166, 166, 166);
constexpr TColor kScrollThumbPressed = RGB(96, 96, 96);
constexpr TColor kScrollArrowGlyph = RGB(96, 96, 96);
constexpr TColor kScrollArrowHot = RGB(218, 218, 218);
constexpr TColor kScrollArrowPressed = RGB(96, 96, 96);
constexpr TColor kScrollArrowGlyphPressed = RGB(255, 255, 255);
constexpr TColor kScrollArrowGlyphHot = RGB(0, 0, 0);
constexpr TColor kScrollArrowGlyphDisabled = RGB(191, 191, 191);
constexpr TColor kScrollTroughPressed = RGB(227, 227, 227);
constexpr TColor kScrollFrame = RGB(218, 218, 218);

constexpr TColor kButtonText = RGB(0, 0, 0);
constexpr TColor kFocusDots = RGB(0, 0, 0);

constexpr TColor kEditBorder = RGB(122, 122, 122);
constexpr TColor kEditBorderHot = RGB(23, 23, 23);
constexpr TColor kEditBorderDisabled = RGB(204, 204, 204);

// The spin field's arrow buttons; hot and pressed ones also take an accent frame.
constexpr TColor kSpinButton = RGB(240, 240, 240);
constexpr TColor kSpinButtonHot = RGB(229, 241, 251);
constexpr TColor kSpinButtonPressed = RGB(204, 228, 247);
constexpr TColor kSpinGlyph = RGB(96, 96, 96);

// Popup menus: a light face in a grey border; the highlighted entry takes
// the system's highlight colours.
constexpr TColor kMenuFace = RGB(249, 249, 249);
constexpr TColor kMenuBorder = RGB(160, 160, 160);
constexpr TColor kMenuSeparator = RGB(215, 215, 215);

}  // namespace mp::theme
