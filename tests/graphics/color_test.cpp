// Colours: plain RGB values, system colours in the light desktop theme, and
// the pixel layout surfaces store.
#include "platform/graphics/color.h"

#include <gtest/gtest.h>

namespace mp {
namespace {

TEST(Color, SystemColoursPaintInTheLightTheme) {
  struct Case {
    TColor color;
    TColor rgb;
  };
  const Case cases[] = {
      {clBtnFace, RGB(240, 240, 240)},       {clWindow, RGB(255, 255, 255)},
      {clWindowText, RGB(0, 0, 0)},          {clHighlight, RGB(0, 120, 215)},
      {clHighlightText, RGB(255, 255, 255)}, {clGrayText, RGB(109, 109, 109)},
      {clBtnShadow, RGB(160, 160, 160)},     {clBtnText, RGB(0, 0, 0)},
      {clBtnHighlight, RGB(255, 255, 255)},  {clScrollBar, RGB(200, 200, 200)},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
  // The values the program's definition stores.
  EXPECT_EQ(clBtnFace, static_cast<TColor>(0xFF00000F));
  EXPECT_EQ(clWindow, static_cast<TColor>(0xFF000005));
}

TEST(Color, PlainValuesKeepTheirRGB) {
  EXPECT_EQ(ColorToRGB(clBlack), 0);
  EXPECT_EQ(ColorToRGB(clGreen), 32768);
  EXPECT_EQ(ColorToRGB(clWhite), 16777215);
  EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), 0x030201);
  EXPECT_EQ(ColorToRGB(0x12345678), 0x345678);  // a stray top byte is not a colour
}

TEST(Color, PixelsHoldRedGreenBlueFromTheTop) {
  EXPECT_EQ(PixelFromRGB(RGB(0x12, 0x34, 0x56)), 0x123456U);
  EXPECT_EQ(RGBFromPixel(0x123456U), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(PixelOf(clHighlight), 0x0078D7U);
  for (TColor c : {clBlack, clWhite, clGreen, RGB(200, 7, 99)})
    EXPECT_EQ(RGBFromPixel(PixelFromRGB(c)), c);
}

}  // namespace
}  // namespace mp
