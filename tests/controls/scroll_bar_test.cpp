// TScrollBar driven through the window's own input: presses on the arrows and
// the trough with their repeat, thumb drags, keys; the state each leaves.
#include "platform/controls/scroll_bar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/theme/palette.h"
#include "tests/support/form_fixture.h"
#include "tests/support/scroll_parts.h"

namespace mp {
namespace {

using Part = ScrollPart;

// A bar like the colour mixer's: 209 x 25, Max 255. At 96 dpi its arrows are
// [0, 17) and [192, 209), the track [17, 192), the thumb 17 px wide.
struct BarFixture {
  explicit BarFixture(int width = 209) {
    bar = f.Add<TScrollBar>("ScrollBar1", width, 25);
    bar->SetMax(255);
    bar->OnChange = [this](TObject* sender) {
      ++changes;
      EXPECT_EQ(sender, bar);
      // The thumb already stands where the stored position puts it.
      const int free = bar->Width() - 34 - 17;
      const long expected = 17 + std::lround(bar->Position() * static_cast<double>(free) / 255.0);
      if (bar->Geometry().ThumbRect().Left != expected) thumbLagged = true;
    };
    f.Show();
  }
  // Points in the bar's own coordinates.
  void MoveTo(int x, int y) { f.MoveTo(*bar, {x, y}); }
  void PressAt(int x, int y) {
    MoveTo(x, y);
    f.drive.Press(mbLeft);
  }
  void Release() { f.drive.Release(mbLeft); }
  [[nodiscard]] TColor ScreenAt(int x, int y) { return f.ScreenAt(*bar, x, y); }

  testing::FormFixture f;
  TScrollBar* bar = nullptr;
  int changes = 0;
  bool thumbLagged = false;
};

TEST(ScrollBarGeometry, ThumbLeftFollowsTheFormula) {
  struct Case {
    int width;
    int position;
    int left;
  };
  // left = 17 + round(position x (track - 17) / 255): free 158 (209) or 166 (217).
  const Case cases[] = {{209, 0, 17},    {209, 1, 18},    {209, 128, 96}, {209, 254, 174},
                        {209, 255, 175}, {217, 128, 100}, {217, 255, 183}};
  for (const Case& c : cases) {
    BarFixture t(c.width);
    t.bar->SetPosition(c.position);
    const TRect thumb = t.bar->Geometry().ThumbRect();
    EXPECT_EQ(thumb, (TRect{c.left, 0, c.left + 17, 25})) << c.width << " @" << c.position;
    EXPECT_EQ(t.bar->Geometry().LineBackRect(), (TRect{0, 0, 17, 25}));
    EXPECT_EQ(t.bar->Geometry().LineForwardRect(), (TRect{c.width - 17, 0, c.width, 25}));
    EXPECT_EQ(t.bar->Geometry().PageBackRect(), (TRect{17, 0, c.left, 25}));
    EXPECT_EQ(t.bar->Geometry().PageForwardRect(), (TRect{c.left + 17, 0, c.width - 17, 25}));
  }
  // With a page, the thumb takes the page's share of the 175 px track:
  // 50 of the 100 positions 0..99.
  BarFixture t;
  t.bar->SetMax(99);
  t.bar->SetPageSize(50);
  EXPECT_EQ(t.bar->Geometry().ThumbRect().Width(), 87);
}

TEST(ScrollBarGeometry, VerticalBarRunsDown) {
  BarFixture t;
  t.bar->SetKind(sbVertical);
  t.f.SetSize(*t.bar, 25, 209);
  t.bar->SetPosition(128);
  EXPECT_EQ(t.bar->Geometry().LineBackRect(), (TRect{0, 0, 25, 17}));
  EXPECT_EQ(t.bar->Geometry().ThumbRect(), (TRect{0, 96, 25, 113}));
  EXPECT_EQ(t.bar->Geometry().PartAt({12, 200}), Part::LineForward);
}

// Every size and range, however odd, gives parts inside the bar, apart from
// each other, each found again by PartAt: painting and hit testing agree.
TEST(ScrollBarGeometry, PartsStayConsistentForAnySizeAndRange) {
  BarFixture t;
  struct Range {
    int min, max, page, position;
  };
  const Range ranges[] = {{0, 255, 0, 77},
                          {5, 5, 0, 5},
                          {10, 0, 0, 3},
                          {INT_MIN, INT_MAX, 0, 0},
                          {INT_MIN, INT_MAX, 0, INT_MAX},
                          {0, 100, 30, 100},
                          {0, 10, 50, 4},
                          {0, 255, INT_MAX, 9}};
  const TSize sizes[] = {{0, 0},   {1, 25},  {20, 25}, {34, 25},
                         {50, 25}, {51, 25}, {209, 5}, {209, 25}};
  for (const Range& r : ranges) {
    for (const TSize& s : sizes) {
      t.f.SetSize(*t.bar, s.Width, s.Height);
      t.bar->SetMin(r.min);
      t.bar->SetMax(r.max);
      t.bar->SetPageSize(r.page);
      t.bar->SetPosition(r.position);
      EXPECT_GE(t.bar->Position(), t.bar->Min());
      const std::string where = std::to_string(s.Width) + "x" + std::to_string(s.Height);
      testing::ExpectPartsAgree(t.bar->Geometry(), t.bar->ClientRect(), where);
    }
  }
}

// A press on an arrow or in the trough steps at once, again after 250 ms,
// then every 50 ms.
TEST(ScrollBarMouse, PressActsAtOnceThenRepeats) {
  struct Case {
    std::string name;
    TPoint at;
    int start;
    int afterPress, after249, after250, after300;
  };
  const Case cases[] = {
      {"right arrow", {200, 12}, 0, 1, 1, 2, 3},
      {"left arrow", {8, 12}, 10, 9, 9, 8, 7},
      {"trough right of thumb", {150, 12}, 0, 1, 1, 2, 3},
      {"trough left of thumb", {40, 12}, 255, 254, 254, 253, 252},
  };
  for (const Case& c : cases) {
    BarFixture t;
    t.bar->SetPosition(c.start);
    t.changes = 0;
    t.PressAt(c.at.X, c.at.Y);
    EXPECT_EQ(t.bar->Position(), c.afterPress) << c.name;
    t.f.drive.Wait(249);
    EXPECT_EQ(t.bar->Position(), c.after249) << c.name;
    t.f.drive.Wait(1);
    EXPECT_EQ(t.bar->Position(), c.after250) << c.name;
    t.f.drive.Wait(50);
    EXPECT_EQ(t.bar->Position(), c.after300) << c.name;
    t.Release();
    t.f.drive.Wait(1000);
    EXPECT_EQ(t.bar->Position(), c.after300) << c.name << ": the release stops the repeat";
    EXPECT_EQ(t.changes, 3) << c.name;
    EXPECT_FALSE(t.thumbLagged) << c.name;
  }
}

TEST(ScrollBarMouse, RepeatsOnlyWhileThePointerIsOnThePressedPart) {
  BarFixture t;
  t.PressAt(200, 12);
  t.MoveTo(200, 100);  // off the bar, still held
  t.f.drive.Wait(300);
  EXPECT_EQ(t.bar->Position(), 1);
  t.MoveTo(100, 12);  // on the trough: another part
  t.f.drive.Wait(100);
  EXPECT_EQ(t.bar->Position(), 1);
  t.MoveTo(205, 5);  // back on the right arrow: the next tick acts
  t.f.drive.Wait(50);
  EXPECT_EQ(t.bar->Position(), 2);
  t.Release();
}

// Paging stops once the thumb covers the pointer, and goes on when the
// pointer moves past it again.
TEST(ScrollBarMouse, TroughPagingStopsAtThePointer) {
  struct Case {
    int start, x, largeChange, stopsAt, changes;
  };
  const Case cases[] = {
      {0, 100, 1, 108, 108},    // thumb [84, 101) covers 100
      {255, 100, 1, 134, 121},  // thumb [100, 117)
      {0, 100, 10, 110, 11},    // thumb [85, 102)
  };
  for (const Case& c : cases) {
    BarFixture t;
    t.bar->SetPosition(c.start);
    t.bar->SetLargeChange(c.largeChange);
    t.changes = 0;
    t.PressAt(c.x, 12);
    t.f.drive.Wait(20000);
    EXPECT_EQ(t.bar->Position(), c.stopsAt) << c.start << " " << c.largeChange;
    EXPECT_EQ(t.changes, c.changes);
    EXPECT_TRUE(t.bar->Geometry().ThumbRect().Contains({c.x, 12}));
    t.Release();
  }
  BarFixture t;
  t.PressAt(100, 12);
  t.f.drive.Wait(20000);
  t.MoveTo(150, 12);
  t.f.drive.Wait(20000);
  EXPECT_EQ(t.bar->Position(), 189);  // thumb [134, 151)
}

TEST(ScrollBarMouse, ThumbDragTracksSnapsBackAndReleases) {
  struct Move {
    TPoint to;
    int position = 0;
  };
  // Grabbed 8 px into the thumb at [17, 34); the thumb start is x - 25 along
  // a free length of 158 for 255 positions.
  const Move moves[] = {
      {{104, 12}, 128},  // offset 79: 79 x 255 / 158 = 127.5, rounded up
      {{104, 64}, 128},  // 40 px below the bar: still tracking
      {{104, 65}, 0},    // 41 px below: back to where the drag started
      {{104, -40}, 128}, {{104, -41}, 0},
      {{300, 12}, 255},  {{-50, 12}, 0},  // far past either end: held within the range
      {{42, 3}, 27},                      // offset 17: 27.4
  };
  BarFixture t;
  t.PressAt(25, 12);
  EXPECT_EQ(t.bar->Position(), 0);
  int expectedChanges = 0;
  int last = 0;
  for (const Move& m : moves) {
    t.MoveTo(m.to.X, m.to.Y);
    EXPECT_EQ(t.bar->Position(), m.position) << m.to.X << "," << m.to.Y;
    if (m.position != last) ++expectedChanges;
    last = m.position;
  }
  t.Release();
  EXPECT_EQ(t.bar->Position(), 27);
  EXPECT_EQ(t.changes, expectedChanges);
  EXPECT_FALSE(t.thumbLagged);
  t.MoveTo(150, 12);  // after the release, moving drags nothing
  EXPECT_EQ(t.bar->Position(), 27);
}

TEST(ScrollBarMouse, ReleaseWhileSnappedBackKeepsTheStart) {
  BarFixture t;
  t.bar->SetPosition(100);
  const int grab = t.bar->Geometry().ThumbRect().Left + 3;
  t.PressAt(grab, 12);
  t.MoveTo(grab + 30, 12);
  EXPECT_GT(t.bar->Position(), 100);
  t.MoveTo(grab + 30, 300);
  t.Release();
  EXPECT_EQ(t.bar->Position(), 100);
}

// The program's three bars at every position, on either screen: a thumb
// pressed at its middle and released there, after a move onto the same
// pixel, or one pixel either way with no move between, has not been dragged.
// With more positions than pixels the pixel alone stands for a neighbour too.
TEST(ScrollBarMouse, ThumbPressedAndReleasedWhereItStandsStays) {
  struct Bar {
    const char* name;
    int width;  // at 96 ppi
  };
  const Bar bars[] = {{"ScrollBar1", 209}, {"ScrollBar2", 209}, {"ScrollBar3", 217}};
  struct Click {
    const char* what;
    bool moveFirst;  // a move reported on the press's own pixel
    int releaseAlong;
  };
  const Click clicks[] = {{"in place", false, 0},
                          {"after a move in place", true, 0},
                          {"a pixel on", false, 1},
                          {"a pixel back", false, -1}};
  for (int ppi : {96, 144}) {
    testing::FormFixture f(HeadlessSettings{.pixelsPerInch = ppi});
    std::vector<TScrollBar*> made;
    int changes = 0;
    for (const Bar& b : bars) {
      const int top = f.form->ScreenPixels(20 + 40 * static_cast<int>(made.size()));
      auto* bar = f.Add<TScrollBar>(b.name, f.form->ScreenPixels(10), top,
                                    f.form->ScreenPixels(b.width), f.form->ScreenPixels(25));
      bar->SetMax(255);
      bar->OnChange = [&changes](TObject*) { ++changes; };
      made.push_back(bar);
    }
    f.Show();
    for (TScrollBar* bar : made) {
      for (int position = 0; position <= 255; ++position) {
        for (const Click& c : clicks) {
          bar->SetPosition(position);
          changes = 0;
          const TRect thumb = bar->Geometry().ThumbRect();
          const TPoint middle =
              f.ToWindow(*bar, {thumb.Left + thumb.Width() / 2, thumb.Top + thumb.Height() / 2});
          f.drive.MoveTo(middle.X, middle.Y);
          f.drive.Press(mbLeft);
          HostEvent e;
          e.x = middle.X;
          e.y = middle.Y;
          if (c.moveFirst) {
            e.type = HostEvent::Type::MouseMove;
            f.host.Post(e);
          }
          e.type = HostEvent::Type::MouseUp;
          e.x += c.releaseAlong;
          f.host.Post(e);
          f.drive.Pump();
          const std::string where = std::string(bar->Name()) + " at " + std::to_string(ppi) +
                                    " ppi, position " + std::to_string(position) + ", " + c.what;
          EXPECT_EQ(bar->Position(), position) << where;
          EXPECT_EQ(changes, 0) << where;
          EXPECT_EQ(f.form->CaptureControl(), nullptr) << where;
        }
      }
    }
  }
}

TEST(ScrollBarMouse, EndOfRangeClickRaisesNothing) {
  BarFixture t;
  t.PressAt(8, 12);  // left arrow at Min
  t.f.drive.Wait(1000);
  t.Release();
  t.bar->SetPosition(255);
  t.changes = 0;
  t.PressAt(200, 12);  // right arrow at Max
  t.f.drive.Wait(1000);
  t.Release();
  EXPECT_EQ(t.bar->Position(), 255);
  EXPECT_EQ(t.changes, 0);
}

// The wheel turns a bar along its length only: a vertical bar leaves a
// horizontal turn to the window.
TEST(ScrollBarMouse, TheWheelTurnsABarAlongItsLengthOnly) {
  BarFixture t;
  t.bar->SetKind(sbVertical);
  t.f.SetSize(*t.bar, 25, 209);
  // A control beyond the client's right edge gives the window a horizontal
  // scroll bar of its own.
  t.f.Add<TScrollBar>("ScrollBar2", 900, 0, 209, 25);
  t.f.drive.Resize(500 + 16, 400 + 39);
  t.MoveTo(12, 100);
  t.f.drive.Wheel(0, -2);  // towards the user: down the bar
  EXPECT_EQ(t.bar->Position(), 2);
  EXPECT_EQ(t.f.form->ScrollPos().X, 0);
  t.f.drive.Wheel(1, 0);  // to the right: the window's turn
  EXPECT_EQ(t.bar->Position(), 2);
  EXPECT_GT(t.f.form->ScrollPos().X, 0);
}

TEST(ScrollBarKeys, KeysIssueTheirRequestsAndKeepFocus) {
  BarFixture t;
  auto* other = t.f.AddBelow<TScrollBar>("ScrollBar2", *t.bar, 209, 25);
  ASSERT_EQ(t.f.form->ActiveControl(), t.bar);
  struct Case {
    Key key;
    bool repeat;
    int position;
  };
  const Case cases[] = {
      {Key::Right, false, 1},   {Key::Down, false, 2},     {Key::Down, true, 3},
      {Key::Left, false, 2},    {Key::Up, false, 1},       {Key::Up, false, 0},
      {Key::Up, true, 0},       {Key::PageDown, false, 1}, {Key::End, false, 255},
      {Key::Right, false, 255}, {Key::PageUp, false, 254}, {Key::Home, false, 0},
      {Key::Home, false, 0},
  };
  int expectedChanges = 0;
  int last = 0;
  for (const Case& c : cases) {
    t.f.drive.KeyDown(c.key, 0, c.repeat);
    EXPECT_EQ(t.bar->Position(), c.position) << KeyCode(c.key);
    if (c.position != last) ++expectedChanges;
    last = c.position;
  }
  t.f.drive.KeyUp(Key::Home, 0);
  EXPECT_EQ(t.changes, expectedChanges);
  EXPECT_EQ(t.f.form->ActiveControl(), t.bar);
  EXPECT_EQ(other->Position(), 0);
}

TEST(ScrollBarProperties, SetPositionAndRangeHoldThePositionWithin) {
  BarFixture t;
  struct Case {
    int set;
    int position;
    int changes;
  };
  const Case cases[] = {{300, 255, 1}, {255, 255, 1}, {-5, 0, 2}, {0, 0, 2}, {77, 77, 3}};
  for (const Case& c : cases) {
    t.bar->SetPosition(c.set);
    EXPECT_EQ(t.bar->Position(), c.position);
    EXPECT_EQ(t.changes, c.changes);
  }
  t.bar->SetMax(50);  // the position follows the range, and says so
  EXPECT_EQ(t.bar->Position(), 50);
  EXPECT_EQ(t.changes, 4);
  t.bar->SetMin(60);
  EXPECT_EQ(t.bar->Position(), 60);
  EXPECT_EQ(t.changes, 5);
}

TEST(ScrollBarLook, HotPressedAndFocusedParts) {
  BarFixture t;
  const TColor edge = t.ScreenAt(100, 0);
  EXPECT_EQ(edge, theme::kAccent) << "the focused bar shows focus";
  EXPECT_EQ(t.ScreenAt(25, 12), theme::kScrollThumb);
  t.MoveTo(25, 12);
  EXPECT_EQ(t.ScreenAt(25, 12), theme::kScrollThumbHot);
  t.f.drive.Press(mbLeft);
  EXPECT_EQ(t.ScreenAt(25, 12), theme::kScrollThumbPressed);
  t.Release();
  t.MoveTo(3, 3);
  EXPECT_EQ(t.ScreenAt(3, 3), theme::kScrollArrowHot);
  t.MoveTo(300, 300);
  EXPECT_EQ(t.ScreenAt(3, 3), theme::kScrollTrack);
  // A press in the trough shows the part it pages pressed, only while the
  // pointer is on it.
  t.MoveTo(180, 12);
  t.f.drive.Press(mbLeft);
  EXPECT_EQ(t.ScreenAt(185, 12), theme::kScrollTroughPressed);
  t.MoveTo(300, 300);
  EXPECT_EQ(t.ScreenAt(185, 12), theme::kScrollTrack);
  t.Release();
}

// A new range moves the thumb on the screen even where the position stays.
TEST(ScrollBarLook, ANewRangeRepaintsTheThumb) {
  BarFixture t;
  t.bar->SetPosition(128);
  t.f.drive.Pump();
  const int before = t.bar->Geometry().ThumbRect().Left;
  t.bar->SetMin(100);
  t.f.drive.Pump();
  const int after = t.bar->Geometry().ThumbRect().Left;
  ASSERT_EQ(t.bar->Position(), 128);
  ASSERT_LT(after + 17, before);
  EXPECT_EQ(t.ScreenAt(after + 8, 12), theme::kScrollThumb);
  EXPECT_EQ(t.ScreenAt(before + 8, 12), theme::kScrollTrack);
}

}  // namespace
}  // namespace mp
