// TCanvas: which calls draw and notify, the pen's width rules, the pen
// position from one call to the next, and the colours drawn with.
#include "platform/graphics/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "tests/graphics/raster_test_support.h"

namespace mp {
namespace {

using Art = std::vector<std::string>;

// '.' white, '#' black, 'g' clGreen, '?' anything else.
Art ArtOf(const TBitmap& b) {
  Art rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) {
      const TColor c = b.GetPixel(x, y);
      row += c == clWhite ? '.' : c == clBlack ? '#' : c == clGreen ? 'g' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// The canvas under test belongs to the bitmap, so `bitmap` must be declared before the reference
// to it. OnChange captures `this` and records each notified rectangle in `changes`, in call order.
class CanvasTest : public ::testing::Test {
 protected:
  CanvasTest() : bitmap(8, 6), canvas(bitmap.Canvas()) {
    canvas.OnChange = [this](const TRect& r) { changes.push_back(r); };
  }

  TBitmap bitmap;
  TCanvas& canvas;
  std::vector<TRect> changes;
};

TEST_F(CanvasTest, StartsWithTheDefaults) {
  EXPECT_EQ(canvas.Pen().Color(), clBlack);
  EXPECT_EQ(canvas.Pen().Width(), 1);
  EXPECT_EQ(canvas.Brush().Color(), clWhite);
  EXPECT_EQ(canvas.PenPos(), (TPoint{0, 0}));
  EXPECT_EQ(ArtOf(bitmap), Art(6, "........"));
}

TEST_F(CanvasTest, MoveToAndAttributesNotifyNothing) {
  canvas.MoveTo(3, 4);
  canvas.Pen().SetColor(clGreen);
  canvas.Pen().SetWidth(5);
  canvas.Brush().SetColor(clGreen);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(canvas.PenPos(), (TPoint{3, 4}));
  EXPECT_EQ(ArtOf(bitmap), Art(6, "........"));
}

TEST_F(CanvasTest, LineToDrawsMovesThePenAndNotifies) {
  canvas.MoveTo(1, 1);
  canvas.LineTo(6, 1);
  canvas.LineTo(6, 4);  // goes on from where the last line ended
  EXPECT_EQ(canvas.PenPos(), (TPoint{6, 4}));
  // clang-format off
  EXPECT_EQ(ArtOf(bitmap),
            (Art{"........",
                 ".######.",
                 "......#.",
                 "......#.",
                 "........",
                 "........"}));
  // clang-format on
  EXPECT_EQ(changes, (std::vector<TRect>{{1, 1, 6, 2}, {6, 1, 7, 4}}));
}

// A line that changes no pixel still notifies, with nothing painted.
TEST_F(CanvasTest, LineToNotifiesEvenWhenNothingChanges) {
  canvas.MoveTo(2, 2);
  // Start and end coincide, and since the end is left out there is nothing to paint.
  canvas.LineTo(2, 2);
  canvas.MoveTo(-50, -50);
  canvas.LineTo(-40, -60);
  EXPECT_EQ(changes, (std::vector<TRect>{TRect{}, TRect{}}));
  EXPECT_EQ(canvas.PenPos(), (TPoint{-40, -60}));
  EXPECT_EQ(ArtOf(bitmap), Art(6, "........"));
}

TEST_F(CanvasTest, NegativeWidthIsIgnoredAndZeroDrawsThin) {
  canvas.Pen().SetWidth(3);
  canvas.Pen().SetWidth(-1);
  EXPECT_EQ(canvas.Pen().Width(), 3);
  canvas.MoveTo(1, 2);
  canvas.LineTo(6, 2);  // three rows, round ends
  canvas.Pen().SetWidth(0);
  EXPECT_EQ(canvas.Pen().Width(), 0);
  canvas.MoveTo(0, 5);
  canvas.LineTo(8, 5);
  // clang-format off
  EXPECT_EQ(ArtOf(bitmap),
            (Art{"........",
                 "########",
                 "########",
                 "########",
                 "........",
                 "########"}));
  // clang-format on
}

TEST_F(CanvasTest, DrawsInThePensColourSystemColoursIncluded) {
  canvas.Pen().SetColor(clHighlight);
  // The pen starts at (0,0), so this paints exactly one pixel.
  canvas.LineTo(1, 0);
  EXPECT_EQ(bitmap.GetPixel(0, 0), RGB(0, 120, 215));
}

TEST_F(CanvasTest, FloodFillUsesTheBrushAndMovesNoPen) {
  canvas.MoveTo(0, 3);
  canvas.LineTo(8, 3);
  canvas.MoveTo(5, 5);
  changes.clear();
  canvas.Brush().SetColor(clGreen);
  canvas.FloodFill(2, 1, clBlack, fsBorder);
  EXPECT_EQ(canvas.PenPos(), (TPoint{5, 5}));
  // clang-format off
  EXPECT_EQ(ArtOf(bitmap),
            (Art{"gggggggg",
                 "gggggggg",
                 "gggggggg",
                 "########",
                 "........",
                 "........"}));
  // clang-format on
  EXPECT_EQ(changes, (std::vector<TRect>{{0, 0, 8, 3}}));
  // On the border: nothing painted, still notified.
  canvas.FloodFill(2, 3, clBlack, fsBorder);
  EXPECT_EQ(changes.back(), TRect{});
  // The surface style fills the region of the given colour.
  canvas.Brush().SetColor(clBlack);
  canvas.FloodFill(0, 0, clGreen, fsSurface);
  // clang-format off
  EXPECT_EQ(ArtOf(bitmap),
            (Art{"########",
                 "########",
                 "########",
                 "########",
                 "........",
                 "........"}));
  // clang-format on
  EXPECT_EQ(changes.size(), 3U);
}

TEST_F(CanvasTest, FillRectUsesTheBrush) {
  canvas.Brush().SetColor(clGreen);
  canvas.FillRect({-2, 4, 3, 9});
  // clang-format off
  EXPECT_EQ(ArtOf(bitmap),
            (Art{"........",
                 "........",
                 "........",
                 "........",
                 "ggg.....",
                 "ggg....."}));
  // clang-format on
  EXPECT_EQ(changes, (std::vector<TRect>{{0, 4, 3, 6}}));
}

}  // namespace
}  // namespace mp
