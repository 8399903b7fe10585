// AutoScroll: when the window shows its own scroll bars, and how scrolling
// moves its controls on the screen.
#include <gtest/gtest.h>

#include "platform/graphics/painter.h"
#include "platform/ui/form_scroll_bars.h"
#include "tests/support/form_fixture.h"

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

}  // namespace
}  // namespace mp::testing
