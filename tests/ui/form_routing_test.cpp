// How the window routes the mouse: capture, movement reports, double clicks.
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "tests/support/form_fixture.h"
#include "tests/ui/recording_controls.h"

namespace mp::testing {
namespace {

class RoutingTest : public ::testing::Test {
 protected:
  RoutingTest() {
    image = f.Add<Recorder<TControl>>("Image1", 100, 100, 50, 50);
    edit = f.Add<FocusRecorder>("Edit1", 300, 100, 60, 20);
    f.Show();
  }
  FormFixture f;
  Recorder<TControl>* image;
  FocusRecorder* edit;
};

TEST_F(RoutingTest, LeftPressCapturesAndMovementFollowsOutside) {
  f.drive.MoveTo(110, 120);
  f.drive.Press(mbLeft);
  EXPECT_EQ(f.form->CaptureControl(), image);
  EXPECT_TRUE(f.host.Captured());
  f.drive.MoveTo(90, 80);     // outside, above and left
  f.drive.MoveTo(-500, 900);  // outside the window
  f.drive.MoveTo(-500, 900);  // the same place: no report
  f.drive.MoveTo(120, 130);
  f.drive.Release(mbLeft);
  f.drive.MoveTo(5, 5);  // no capture any more: image hears nothing
  EXPECT_EQ(f.form->CaptureControl(), nullptr);
  EXPECT_FALSE(f.host.Captured());
  const std::vector<std::string> expected = {"move  10,20",    "down left L 10,20",
                                             "move L -10,-20", "move L -600,800",
                                             "move L 20,30",   "up left  20,30"};
  EXPECT_EQ(image->log, expected);
}

TEST_F(RoutingTest, OtherButtonsGoToTheCaptureWhereverThePointerIs) {
  f.drive.MoveTo(110, 110);
  f.drive.Press(mbLeft);
  f.drive.MoveTo(320, 105);  // over the edit box
  f.drive.Press(mbRight);
  f.drive.Release(mbRight);
  f.drive.Release(mbLeft);
  EXPECT_TRUE(edit->log.empty());
  ASSERT_EQ(image->log.size(), 6U);
  EXPECT_EQ(image->log[3], "down right LR 220,5");
  EXPECT_EQ(image->log[4], "up right L 220,5");
}

TEST_F(RoutingTest, RightAndMiddlePressesCaptureNothing) {
  f.drive.MoveTo(110, 110);
  f.drive.Press(mbRight);
  EXPECT_EQ(f.form->CaptureControl(), nullptr);
  f.drive.MoveTo(200, 200);  // off the image: no report while only the right button is held
  f.drive.MoveTo(111, 111);
  f.drive.Release(mbRight);
  const std::vector<std::string> expected = {"move  10,10", "down right R 10,10", "move R 11,11",
                                             "up right  11,11"};
  EXPECT_EQ(image->log, expected);
}

TEST_F(RoutingTest, APressOnTheBackgroundGivesTheWindowTheCapture) {
  f.drive.MoveTo(10, 10);
  f.drive.Press(mbLeft);
  EXPECT_EQ(f.form->CaptureControl(), f.form);
  f.drive.MoveTo(110, 110);  // across the image: no control hears it
  f.drive.MoveTo(120, 120);
  f.drive.Release(mbLeft);
  EXPECT_TRUE(image->log.empty());
  EXPECT_EQ(f.form->CaptureControl(), nullptr);
}

TEST_F(RoutingTest, SecondQuickPressIsADoubleClick) {
  struct Case {
    int waitMs;
    int dx;
    int dy;
    bool isDouble;
  };
  const Case cases[] = {{0, 0, 0, true},  {500, 2, 0, true}, {501, 0, 0, false},
                        {0, 3, 0, false}, {0, 0, 2, true},   {0, 0, -3, false}};
  for (const Case& c : cases) {
    image->log.clear();
    f.drive.Wait(1000);  // well apart from the last case
    f.drive.Click(mbLeft, 110, 110);
    f.drive.Wait(c.waitMs);
    f.drive.Click(mbLeft, 110 + c.dx, 110 + c.dy);
    ASSERT_FALSE(image->log.empty());
    const std::string& secondDown = image->log[image->log.size() - 2];
    EXPECT_EQ(secondDown.find('D') != std::string::npos, c.isDouble)
        << "wait " << c.waitMs << " dx " << c.dx << " dy " << c.dy << ": " << secondDown;
  }
}

// However far apart two presses are (a captured one may lie anywhere in the
// 32-bit plane), their distance is measured without overflow.
TEST_F(RoutingTest, PressesFarApartAreNoDoubleClick) {
  for (const int far : {INT_MIN, INT_MAX}) {
    SCOPED_TRACE(far);
    f.drive.Wait(1000);
    f.drive.MoveTo(110, 110);
    f.drive.Press(mbLeft);  // the image holds the capture
    f.drive.MoveTo(far, far);
    f.drive.Press(mbRight);  // to the capture, far away
    f.drive.Release(mbRight);
    f.drive.MoveTo(110, 110);
    f.drive.Release(mbLeft);
    image->log.clear();
    f.drive.Press(mbRight);  // at once, but some 2^31 pixels from the last right press
    f.drive.Release(mbRight);
    ASSERT_EQ(image->log.size(), 2U);
    EXPECT_EQ(image->log[0].find('D'), std::string::npos) << image->log[0];
  }
}

// Under the capture presses come from anywhere an int reaches: two at the
// opposite ends of the range lie 2^32 - 1 pixels apart, which is no int.
TEST_F(RoutingTest, PressesAtTheEndsOfTheRangeAreNoDoubleClick) {
  f.drive.MoveTo(110, 110);
  f.drive.Press(mbLeft);
  f.drive.Click(mbRight, std::numeric_limits<int>::min(), 110);
  f.drive.Click(mbRight, std::numeric_limits<int>::max(), 110);
  f.drive.Release(mbLeft);
  ASSERT_EQ(image->log.size(), 9U);
  EXPECT_EQ(image->log[6], "down right LR 2147483547,10");
}

TEST_F(RoutingTest, LeavingTheWindowEndsTheHoverUnlessAPressHoldsTheCapture) {
  f.drive.MoveTo(320, 105);
  ASSERT_TRUE(edit->MouseInControl());
  HostEvent leave;
  leave.type = HostEvent::Type::MouseLeave;
  f.host.Post(leave);
  f.drive.Pump();
  EXPECT_FALSE(edit->MouseInControl());
  f.drive.MoveTo(320, 105);  // back at the same place: reported again
  EXPECT_TRUE(edit->MouseInControl());
  EXPECT_EQ(edit->log.size(), 2U);

  f.drive.Press(mbLeft);
  f.host.Post(leave);
  f.drive.Pump();
  EXPECT_TRUE(edit->MouseInControl());
  f.drive.Release(mbLeft);
}

// A control that is destroyed or hidden under the pointer stops being the
// hovered one: the window never tells a freed control that the pointer left.
TEST_F(RoutingTest, ADestroyedOrHiddenControlIsNoLongerHovered) {
  f.drive.MoveTo(320, 105);
  ASSERT_TRUE(edit->MouseInControl());
  delete edit;
  edit = nullptr;
  f.drive.MoveTo(120, 120);
  EXPECT_TRUE(image->MouseInControl());
  image->SetVisible(false);
  EXPECT_FALSE(image->MouseInControl());
  image->log.clear();
  f.drive.MoveTo(125, 125);
  EXPECT_TRUE(image->log.empty());
  image->SetVisible(true);
  f.drive.MoveTo(126, 126);
  EXPECT_TRUE(image->MouseInControl());
}

TEST_F(RoutingTest, APressOnANonWindowedControlMovesNoFocus) {
  ASSERT_EQ(f.form->ActiveControl(), edit);
  f.drive.Click(mbLeft, 400, 300);  // background
  f.drive.Click(mbLeft, 110, 110);  // image
  EXPECT_EQ(f.form->ActiveControl(), edit);
}

}  // namespace
}  // namespace mp::testing
