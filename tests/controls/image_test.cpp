// TImage: no picture until its Canvas is asked for; then a white bitmap of
// the control's size, shown unscaled, repainted after every drawing.
#include "platform/controls/image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/form_fixture.h"

namespace mp {
namespace {

struct ImageFixture {
  ImageFixture() {
    image = f.Add<TImage>("Image1", 30, 20);
    f.Show();
  }
  [[nodiscard]] TColor ScreenAt(int x, int y) { return f.ScreenAt(*image, x, y); }
  testing::FormFixture f;
  TImage* image = nullptr;
};

const TColor kBtnFace = RGB(240, 240, 240);

TEST(Image, NoPictureShowsTheWindowBackground) {
  ImageFixture t;
  EXPECT_EQ(t.image->Picture(), nullptr);
  EXPECT_EQ(t.ScreenAt(0, 0), kBtnFace);
  EXPECT_EQ(t.ScreenAt(29, 19), kBtnFace);
}

TEST(Image, CanvasCreatesAWhitePictureOfTheControlsSizeOnce) {
  ImageFixture t;
  TCanvas& canvas = t.image->Canvas();
  t.f.drive.Pump();
  EXPECT_EQ(t.ScreenAt(15, 10), clWhite) << "the new picture shows at once";
  const TBitmap* picture = t.image->Picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 30);
  EXPECT_EQ(picture->Height(), 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x) ASSERT_EQ(picture->GetPixel(x, y), clWhite) << x << "," << y;
  }
  // Later sizes leave the picture as it is; the rest shows the background.
  t.f.SetSize(*t.image, 50, 40);
  EXPECT_EQ(&t.image->Canvas(), &canvas);
  EXPECT_EQ(t.image->Picture(), picture);
  EXPECT_EQ(picture->Width(), 30);
  t.f.drive.Pump();
  EXPECT_EQ(t.ScreenAt(0, 0), clWhite);
  EXPECT_EQ(t.ScreenAt(29, 19), clWhite);
  EXPECT_EQ(t.ScreenAt(30, 19), kBtnFace);
  EXPECT_EQ(t.ScreenAt(45, 35), kBtnFace);
}

TEST(Image, LineToMarksTheImageForRepaintingMoveToAndPensDoNot) {
  ImageFixture t;
  TCanvas& canvas = t.image->Canvas();
  t.f.drive.Pump();
  ASSERT_FALSE(t.f.form->HasInvalid());
  canvas.MoveTo(2, 5);
  canvas.Pen().SetColor(clBlack);
  canvas.Pen().SetWidth(3);
  canvas.Pen().SetWidth(1);
  canvas.Brush().SetColor(clBlack);
  EXPECT_FALSE(t.f.form->HasInvalid());
  canvas.LineTo(12, 5);
  EXPECT_TRUE(t.f.form->HasInvalid());
  t.f.drive.Pump();
  EXPECT_EQ(t.ScreenAt(2, 5), clBlack);
  EXPECT_EQ(t.ScreenAt(11, 5), clBlack);
  EXPECT_EQ(t.ScreenAt(12, 5), clWhite);  // the end pixel is left out
  EXPECT_EQ(t.ScreenAt(2, 6), clWhite);
}

TEST(Image, MouseInputRaisesItsEventsInImageCoordinates) {
  ImageFixture t;
  TPoint down{-1, -1};
  TPoint moved{-1, -1};
  t.image->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { down = {x, y}; };
  t.image->OnMouseMove = [&](TObject*, TShiftState, int x, int y) { moved = {x, y}; };
  t.f.MoveTo(*t.image, {3, 4});
  t.f.drive.Press(mbLeft);
  t.f.MoveTo(*t.image, {-10, 4});  // captured: still reported, outside
  EXPECT_EQ(down, (TPoint{3, 4}));
  EXPECT_EQ(moved, (TPoint{-10, 4}));
  t.f.drive.Release(mbLeft);
  EXPECT_EQ(t.f.form->ActiveControl(), nullptr);  // an image takes no focus
}

// A picture too large to hold fails as out of memory through the loop's
// error path: a message box, still no picture, and the window goes on; once
// the control has a size that fits, the next request makes the picture.
TEST(Image, APictureTooLargeToHoldIsShownAsAnErrorAndTheLoopGoesOn) {
  ImageFixture t;
  t.image->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { t.image->Canvas(); };
  t.f.SetSize(*t.image, 1 << 20, 1 << 20);  // 2^40 pixels
  t.f.ClickOn(*t.image, {5, 5});
  t.f.ClickOn(*t.image, {5, 5});
  const std::vector<std::string> shown = {"test: Out of memory.", "test: Out of memory."};
  EXPECT_EQ(t.f.host.Messages(), shown);
  EXPECT_EQ(t.image->Picture(), nullptr);

  t.f.SetSize(*t.image, 30, 20);
  t.f.ClickOn(*t.image, {5, 5});
  EXPECT_EQ(t.f.host.MessageBoxes(), 2);
  ASSERT_NE(t.image->Picture(), nullptr);
  t.f.drive.Pump();
  EXPECT_EQ(t.ScreenAt(15, 10), clWhite);
}

}  // namespace
}  // namespace mp
