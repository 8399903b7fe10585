// AutoScroll: when the window shows its own scroll bars, how scrolling
// moves its controls on the screen, and how focus scrolls a control into view.
#include <gtest/gtest.h>

#include "platform/graphics/painter.h"
#include "platform/ui/accessible.h"
#include "platform/ui/form_scroll_bars.h"
#include "tests/support/form_fixture.h"
#include "tests/ui/recording_controls.h"

namespace mp::testing {
namespace {

constexpr TColor kSwatch = RGB(200, 30, 60);

// A control that paints itself in one colour, to show where it is.
class Swatch : public TControl {
 public:
  using TControl::TControl;

 protected:
  void Paint(Painter& painter) override { painter.FillRect(ClientRect(), kSwatch); }
};

TEST(AutoScrollTest, BarsShowWhileTheClientAreaIsSmallerThanTheControls) {
  struct Case {
    TSize client;
    bool horz = false;
    bool vert = false;
  };
  const TSize extent{817, 529};
  const Case cases[] = {
      {{854, 601}, false, false}, {{817, 529}, false, false}, {{816, 601}, true, false},
      {{854, 528}, false, true},  {{816, 545}, true, true},   {{816, 546}, true, false},
      {{833, 528}, true, true},   {{834, 528}, false, true},  {{833, 545}, false, false},
  };
  const TControl off(nullptr);  // on no window: sizes at 96 pixels per inch
  for (const Case& c : cases) {
    FormScrollBars bars(off);
    bars.Update(c.client, extent, 17);
    EXPECT_EQ(bars.HorzVisible(), c.horz) << c.client.Width << "x" << c.client.Height;
    EXPECT_EQ(bars.VertVisible(), c.vert) << c.client.Width << "x" << c.client.Height;
  }
}

TEST(AutoScrollTest, ScrollingMovesTheControlsWithinTheClientArea) {
  FormFixture f;
  f.Add<Swatch>("Swatch", 100, 50, 500, 300);  // the controls reach to 600 x 350
  f.Show();
  f.drive.Resize(300 + 16, 200 + 39);  // client 300 x 200
  f.drive.Pump();
  ASSERT_TRUE(f.form->HorzScrollBarVisible());
  ASSERT_TRUE(f.form->VertScrollBarVisible());
  auto screenAt = [&f](int x, int y) { return RGBFromPixel(f.host.Screen().Row(y)[x]); };
  EXPECT_EQ(screenAt(100, 60), kSwatch);
  // The right arrow of the horizontal bar scrolls the controls 8 px left.
  f.drive.Click(mbLeft, 300 - 17 - 5, 200 - 5);
  EXPECT_EQ(f.form->ScrollPos(), (TPoint{8, 0}));
  EXPECT_EQ(screenAt(92, 60), kSwatch);
  EXPECT_EQ(screenAt(91, 60), ColorToRGB(clBtnFace));
  f.drive.Resize(1000, 800);
  f.drive.Pump();
  EXPECT_FALSE(f.form->HorzScrollBarVisible());
  EXPECT_EQ(f.form->ScrollPos(), (TPoint{0, 0}));
}

TEST(AutoScrollTest, FocusScrollsTheFocusedControlIntoView) {
  FormFixture f;
  f.form->SetBounds(0, 0, 300 + 16, 200 + 39);  // client 300 x 200, view 283 x 183
  const TRect view{0, 0, 283, 183};
  struct Stop {
    const char* name = nullptr;
    TRect bounds;
    TPoint scroll;  // after focus arrives
  };
  // In tab order; the first takes the focus at the start.
  const Stop stops[] = {
      {"Right", {500, 20, 560, 40}, {277, 0}},     // its right edge at the view's
      {"InView", {300, 10, 350, 30}, {277, 0}},    // already shown: nothing moves
      {"Low", {20, 600, 70, 620}, {20, 437}},      // left and down at once
      {"Big", {400, 300, 1100, 800}, {400, 300}},  // longer than the view: its top-left corner
      {"Near", {380, 280, 420, 300}, {380, 280}},  // its left and top edges at the view's
  };
  std::vector<FocusRecorder*> controls;
  for (const Stop& s : stops) {
    const TRect& b = s.bounds;
    controls.push_back(f.Add<FocusRecorder>(s.name, b.Left, b.Top, b.Width(), b.Height()));
    controls.back()->SetTabOrder(static_cast<int>(controls.size()) - 1);
  }
  const auto expectShown = [&f, &view](const Stop& s) {
    SCOPED_TRACE(s.name);
    const TWinControl* focused = f.form->ActiveControl();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->Name(), s.name);
    EXPECT_EQ(f.form->ScrollPos(), s.scroll);
    const TRect shown = f.form->ClientRectOf(*focused, focused->ClientRect());
    if (shown.Width() <= view.Width() && shown.Height() <= view.Height()) {
      EXPECT_EQ(shown.Intersect(view), shown);
    } else {
      EXPECT_EQ(shown.Left, 0);
      EXPECT_EQ(shown.Top, 0);
    }
  };
  f.Show();
  expectShown(stops[0]);
  for (std::size_t i = 1; i < std::size(stops); ++i) {
    f.drive.KeyTap(Key::Tab);
    expectShown(stops[i]);
  }
  // Back through the tab order, and by the program and assistive technology.
  f.drive.KeyTap(Key::Tab, kModShift);
  EXPECT_EQ(f.form->ScrollPos(), (TPoint{400, 300}));  // Big's corner at the view's again
  controls[0]->SetFocus();
  EXPECT_EQ(f.form->ScrollPos(), (TPoint{400, 20}));
  EXPECT_TRUE(controls[2]->Accessible().GrabFocus());
  EXPECT_EQ(f.form->ScrollPos(), (TPoint{20, 437}));
  // The focus that comes back with the window leaves the view where the user put it.
  f.drive.MoveTo(150, 100);
  f.drive.Wheel(0, 5);
  const TPoint scrolled = f.form->ScrollPos();
  ASSERT_NE(scrolled, (TPoint{20, 437}));
  f.drive.Deactivate();
  f.drive.Activate();
  EXPECT_EQ(f.form->ActiveControl(), controls[2]);
  EXPECT_EQ(f.form->ScrollPos(), scrolled);
}

TEST(AutoScrollTest, AClickOnAPartlyHiddenControlActsWhereItLandedAndShowsIt) {
  FormFixture f;
  f.form->SetBounds(0, 0, 300 + 16, 200 + 39);    // view 300 x 183: no vertical bar
  f.Add<FocusRecorder>("First", 10, 10, 50, 20);  // takes the focus at the start
  auto* partly = f.Add<FocusRecorder>("Partly", 250, 100, 100, 20);
  f.Show();
  ASSERT_EQ(f.form->ScrollPos(), (TPoint{0, 0}));
  f.drive.Click(mbLeft, 260, 105);  // 10, 5 into the control, which reaches past the view
  EXPECT_EQ(f.form->ActiveControl(), partly);
  EXPECT_EQ(f.form->ScrollPos(), (TPoint{50, 0}));
  const std::vector<std::string> heard = {"move  10,5", "down left L 10,5", "up left  60,5"};
  EXPECT_EQ(partly->log, heard);  // the release, after the scroll, where the pointer now is
}

}  // namespace
}  // namespace mp::testing
