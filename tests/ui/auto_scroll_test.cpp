// The window's own scroll bars and the layout scaling of its controls.
#include <gtest/gtest.h>

#include "platform/ui/form_scroll_bars.h"
#include "tests/support/form_fixture.h"

namespace mp::testing {
namespace {

TEST(AutoScrollTest, BarsShowWhileTheClientAreaIsSmallerThanTheControls) {
  struct Case {
    TSize client;
    bool horz;
    bool vert;
  };
  const TSize extent{817, 529};
  const Case cases[] = {
      {{854, 601}, false, false}, {{817, 529}, false, false}, {{816, 601}, true, false},
      {{854, 528}, false, true},  {{816, 545}, true, true},   {{816, 546}, true, false},
      {{833, 528}, true, true},   {{834, 528}, false, true},  {{833, 545}, false, false},
  };
  for (const Case& c : cases) {
    FormScrollBars bars;
    bars.Update(c.client, extent, 17);
    EXPECT_EQ(bars.HorzVisible(), c.horz) << c.client.Width << "x" << c.client.Height;
    EXPECT_EQ(bars.VertVisible(), c.vert) << c.client.Width << "x" << c.client.Height;
  }
}

TEST(AutoScrollTest, ScrollingMovesTheControlsWithinTheClientArea) {
  FormFixture f;
  auto* far = f.Add<TControl>("Far", 500, 300, 100, 50);
  f.Show();
  f.drive.Resize(300 + 16, 200 + 39);  // client 300 x 200
  f.drive.Pump();
  ASSERT_TRUE(f.form->HorzScrollBarVisible());
  ASSERT_TRUE(f.form->VertScrollBarVisible());
  // The right arrow of the horizontal bar scrolls to the right.
  f.drive.Click(mbLeft, 300 - 17 - 5, 200 - 5);
  EXPECT_GT(f.form->ScrollPos().X, 0);
  const TRect onScreen = f.form->ClientRectOf(*far, far->ClientRect());
  EXPECT_EQ(onScreen.Left, 500 - f.form->ScrollPos().X);
  f.drive.Resize(1000, 800);
  f.drive.Pump();
  EXPECT_FALSE(f.form->HorzScrollBarVisible());
  EXPECT_EQ(f.form->ScrollPos(), (TPoint{0, 0}));
}

}  // namespace
}  // namespace mp::testing
