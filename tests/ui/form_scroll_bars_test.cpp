// The window's own scroll bars: their parts where painting puts them at any
// size and screen, how the arrows and the thumb look under the pointer and
// pressed, the repeat of a held arrow or track, presses that hold the capture
// far outside the window.
#include "platform/ui/form_scroll_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/graphics/painter.h"
#include "platform/theme/palette.h"
#include "platform/ui/metrics.h"
#include "tests/support/form_fixture.h"
#include "tests/support/scroll_parts.h"

namespace mp::testing {
namespace {

using Axis = FormScrollBars::Axis;

constexpr TColor kUnpainted = RGB(1, 2, 3);

// The bars painted alone into a frame the size of the client area.
class PaintedBars {
 public:
  PaintedBars(const FormScrollBars& bars, TSize client)
      : m_pixels(static_cast<std::size_t>(client.Width) * static_cast<std::size_t>(client.Height),
                 PixelFromRGB(kUnpainted)),
        m_view{m_pixels.data(), client.Width, client.Height, client.Width} {
    Painter painter(m_view, m_view.Bounds(), {0, 0});
    bars.Paint(painter);
  }
  [[nodiscard]] TColor At(TPoint p) const { return RGBFromPixel(m_view.Row(p.Y)[p.X]); }

 private:
  std::vector<Pixel> m_pixels;
  PixelView m_view;
};

TPoint Centre(const TRect& r) {
  return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

// A point on the bar's middle line, `along` from the client's edge.
TPoint OnBar(const ScrollGeometry& g, int along) {
  const TPoint middle = Centre(g.Bar());
  return g.Horizontal() ? TPoint{along, middle.Y} : TPoint{middle.X, along};
}

// The colour each part shows at its centre, while nothing is held or hot.
TColor CentreColour(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineBack:
    case ScrollPart::LineForward: return theme::kScrollArrowGlyph;
    case ScrollPart::Thumb: return theme::kScrollThumb;
    default: return theme::kScrollTrack;
  }
}

// The checks for the bars as they stand: the parts lie in their bar, the bar
// in the client area clear of the view, PartAt finds each part again, and the
// painted frame shows each part where the geometry says it is.
void ExpectBarsAgreeWithPainting(const FormScrollBars& bars, TSize client,
                                 const std::string& where) {
  const PaintedBars painted(bars, client);
  const TSize view = bars.ViewSize();
  for (Axis axis : {Axis::Horz, Axis::Vert}) {
    const ScrollGeometry g = bars.Geometry(axis);
    if (g.Bar().IsEmpty()) continue;
    const std::string bar = where + (axis == Axis::Horz ? ", horizontal" : ", vertical");
    EXPECT_EQ(g.Bar().Intersect({0, 0, client.Width, client.Height}), g.Bar()) << bar;
    EXPECT_TRUE(g.Bar().Intersect({0, 0, view.Width, view.Height}).IsEmpty()) << bar;
    ExpectPartsAgree(g, g.Bar(), bar);
    for (ScrollPart part : {ScrollPart::LineBack, ScrollPart::LineForward, ScrollPart::PageBack,
                            ScrollPart::PageForward, ScrollPart::Thumb}) {
      const TRect r = g.PartRect(part);
      if (r.Width() < 3 || r.Height() < 3) continue;  // all of it the bar's frame
      EXPECT_EQ(painted.At(Centre(r)), CentreColour(part))
          << bar << ", part " << static_cast<int>(part);
    }
  }
  if (view.Width > 0 && view.Height > 0) {
    EXPECT_EQ(painted.At({view.Width - 1, view.Height - 1}), kUnpainted) << where;
  }
}

// Every client size and extent at 96 and 144 pixels per inch, with each
// thumb dragged to either end of the 32-bit range and to its track's middle.
TEST(FormScrollBars, PartsAgreeWithPaintingAtAnySize) {
  const TSize clients[] = {{0, 0},   {1, 1},    {30, 30},   {40, 60},
                           {60, 40}, {300, 20}, {300, 200}, {816, 545}};
  const TSize extents[] = {{817, 529}, {100000, 60}, {INT_MAX, INT_MAX}};
  for (int ppi : {96, 144}) {
    FormFixture f(HeadlessSettings{.pixelsPerInch = ppi});  // the screen the sizes scale to
    const int thickness = f.form->ScreenPixels(17);
    for (const TSize& client : clients) {
      for (const TSize& extent : extents) {
        const std::string where = std::to_string(ppi) + " ppi, " + std::to_string(client.Width) +
                                  "x" + std::to_string(client.Height) + " of " +
                                  std::to_string(extent.Width) + "x" +
                                  std::to_string(extent.Height);
        FormScrollBars bars(*f.form);
        bars.Update(client, extent, thickness);
        ExpectBarsAgreeWithPainting(bars, client, where);
        for (Axis axis : {Axis::Horz, Axis::Vert}) {
          const ScrollGeometry start = bars.Geometry(axis);
          if (start.ThumbRect().IsEmpty()) continue;
          const TPoint middle = Centre(start.TrackRect());
          for (int along : {INT_MIN, start.Horizontal() ? middle.X : middle.Y, INT_MAX}) {
            const ScrollGeometry before = bars.Geometry(axis);
            bars.MouseDown(Centre(before.ThumbRect()));
            bars.MouseMove(OnBar(before, along));
            bars.MouseUp(OnBar(before, along));
            bars.MouseLeave();  // nothing looks hot
            const TPoint position = bars.Position();
            const int reached = axis == Axis::Horz ? position.X : position.Y;
            if (along == INT_MIN) {
              EXPECT_EQ(reached, 0) << where;
            } else if (along == INT_MAX) {
              EXPECT_EQ(reached, before.Range().Last()) << where;
            }
            ExpectBarsAgreeWithPainting(bars, client,
                                        where + " dragged to " + std::to_string(reached));
          }
        }
      }
    }
  }
}

// The bars are laid out by the scroll bar's own rules: the thumb's place
// rounded, its shortest length and the arrows scaled with the screen, the
// arrows sharing a bar too short for both.
TEST(FormScrollBars, PartsFollowTheScrollBarsRules) {
  struct Case {
    std::string name;
    int ppi = 96;
    TSize client;
    TSize extent;
    int clicks = 0;  // on the horizontal bar's right arrow
    ScrollPart part = ScrollPart::None;
    TRect rect;  // of that part of the horizontal bar
  };
  const Case cases[] = {
      // Track 249, thumb 249 x 283 / 600 = 117, at 16 x 132 / 317 = 6.7.
      {"rounded", 96, {300, 200}, {600, 350}, 2, ScrollPart::Thumb, {24, 183, 141, 200}},
      {"shortest thumb", 144, {300, 200}, {100000, 60}, 0, ScrollPart::Thumb, {26, 174, 38, 200}},
      {"arrows share", 96, {30, 200}, {600, 60}, 0, ScrollPart::LineForward, {15, 183, 30, 200}},
  };
  for (const Case& c : cases) {
    FormFixture f(HeadlessSettings{.pixelsPerInch = c.ppi});
    FormScrollBars bars(*f.form);
    bars.Update(c.client, c.extent, f.form->ScreenPixels(17));
    const TPoint arrow = Centre(bars.Geometry(Axis::Horz).LineForwardRect());
    for (int i = 0; i < c.clicks; ++i) {
      bars.MouseDown(arrow);
      bars.MouseUp(arrow);
    }
    EXPECT_EQ(bars.Geometry(Axis::Horz).PartRect(c.part), c.rect) << c.name;
  }
}

// Both bars of a window like the program's (854 x 400) at every position up
// to 255, on either screen: a thumb pressed at its middle and released there,
// after a move onto the same pixel, or one pixel either way with no move
// between, leaves the position where it was.
TEST(FormScrollBars, ThumbPressedAndReleasedWhereItStandsStays) {
  struct Click {
    const char* what;
    bool moveFirst;  // a move reported on the press's own pixel
    int releaseAlong;
  };
  const Click clicks[] = {{"in place", false, 0},
                          {"after a move in place", true, 0},
                          {"a pixel on", false, 1},
                          {"a pixel back", false, -1}};
  const TSize client{854, 400};
  const TSize extents[] = {{1000, 520}, {5000, 3000}};
  for (int ppi : {96, 144}) {
    FormFixture f(HeadlessSettings{.pixelsPerInch = ppi});
    for (const TSize& extent : extents) {
      FormScrollBars bars(*f.form);
      bars.Update(client, extent, f.form->ScreenPixels(17));
      for (Axis axis : {Axis::Horz, Axis::Vert}) {
        const auto last = static_cast<int>(bars.Geometry(axis).Range().Last());
        for (int position = 0; position <= std::min(255, last); ++position) {
          for (const Click& c : clicks) {
            bars.MoveTo(axis, position);
            const ScrollGeometry g = bars.Geometry(axis);
            const TPoint middle = Centre(g.ThumbRect());
            TPoint release = middle;
            (g.Horizontal() ? release.X : release.Y) += c.releaseAlong;
            bars.MouseDown(middle);
            if (c.moveFirst) bars.MouseMove(middle);
            bars.MouseUp(release);
            const TPoint now = bars.Position();
            EXPECT_EQ(axis == Axis::Horz ? now.X : now.Y, position)
                << ppi << " ppi, " << extent.Width << "x" << extent.Height
                << (axis == Axis::Horz ? ", horizontal" : ", vertical") << ", " << c.what;
          }
        }
      }
    }
  }
}

// A window whose client area, 300 x 200, shows both bars over a swatch
// reaching to 2000 x 1000. The horizontal bar is [0, 283) x [183, 200) with
// its arrows [0, 17) and [266, 283); the vertical one [283, 300) x [0, 183)
// with its arrows [0, 17) and [166, 183).
struct ScrolledWindow {
  ScrolledWindow() {
    f.Add<TControl>("Far", 100, 50, 1900, 950);
    f.Show();
    f.drive.Resize(300 + 16, 200 + 39);
    f.drive.Pump();
  }
  [[nodiscard]] TColor ScreenAt(int x, int y) { return RGBFromPixel(f.host.Screen().Row(y)[x]); }

  FormFixture f;
};

// The arrows and the thumb as presented: hot under the pointer, pressed while
// held, and nothing hot while anything is held.
TEST(FormScrollBars, ArrowsAndThumbLookHotAndPressed) {
  using theme::kScrollArrowHot;
  using theme::kScrollArrowPressed;
  using theme::kScrollThumb;
  using theme::kScrollThumbHot;
  using theme::kScrollThumbPressed;
  using theme::kScrollTrack;
  enum class Do { Move, Press, Release, Leave };
  struct Step {
    const char* what = "";
    Do action = Do::Move;
    TPoint pointer;
    TColor right = kScrollTrack;  // the horizontal bar's right arrow
    TColor thumb = kScrollThumb;  // the horizontal bar's thumb
    TColor down = kScrollTrack;   // the vertical bar's down arrow
  };
  const Step steps[] = {
      {"over the right arrow", Do::Move, {274, 191}, kScrollArrowHot},
      {"over the thumb", Do::Move, {25, 191}, kScrollTrack, kScrollThumbHot},
      {"thumb pressed", Do::Press, {25, 191}, kScrollTrack, kScrollThumbPressed},
      {"dragged far above the bar", Do::Move, {25, 100}, kScrollTrack, kScrollThumbPressed},
      {"released there", Do::Release, {25, 100}},
      {"right arrow pressed", Do::Press, {274, 191}, kScrollArrowPressed},
      {"held, moved onto the track", Do::Move, {200, 191}},
      {"held, back on it", Do::Move, {275, 190}, kScrollArrowPressed},
      {"released", Do::Release, {275, 190}, kScrollArrowHot},
      {"over the down arrow", Do::Move, {291, 175}, kScrollTrack, kScrollThumb, kScrollArrowHot},
      {"out of the window", Do::Leave, {291, 175}},
  };
  ScrolledWindow w;
  for (const Step& step : steps) {
    w.f.drive.MoveTo(step.pointer.X, step.pointer.Y);
    switch (step.action) {
      case Do::Move: break;
      case Do::Press: w.f.drive.Press(mbLeft); break;
      case Do::Release: w.f.drive.Release(mbLeft); break;
      case Do::Leave: {
        HostEvent leave;
        leave.type = HostEvent::Type::MouseLeave;
        w.f.host.Post(leave);
        w.f.drive.Pump();
        break;
      }
    }
    // Inside each part's face, clear of the frame and the glyph; the thumb
    // [17, 52) moves at most 2 px here.
    EXPECT_EQ(w.ScreenAt(268, 186), step.right) << step.what;
    EXPECT_EQ(w.ScreenAt(30, 191), step.thumb) << step.what;
    EXPECT_EQ(w.ScreenAt(286, 169), step.down) << step.what;
  }
}

// A held arrow or track acts on the press, again after 250 ms, then every
// 50 ms; paging stops once the thumb covers the pointer. The horizontal bar
// pages by 283 px over positions up to 1717 with a free track of 214 px.
TEST(FormScrollBars, HeldArrowAndTrackRepeat) {
  struct Case {
    std::string name;
    TPoint at;
    int afterPress, after249, after250, after300, after1300;
  };
  const Case cases[] = {
      {"right arrow", {274, 191}, 8, 8, 16, 24, 184},
      {"down arrow", {291, 175}, 8, 8, 16, 24, 184},
      // The thumb [17, 52) at 0, [123, 158) at 849: there it covers 150.
      {"track right of the thumb", {150, 191}, 283, 283, 566, 849, 849},
  };
  for (const Case& c : cases) {
    ScrolledWindow w;
    auto scrolled = [&] {
      const TPoint pos = w.f.form->ScrollPos();
      return c.at.X < 283 ? pos.X : pos.Y;
    };
    w.f.drive.MoveTo(c.at.X, c.at.Y);
    w.f.drive.Press(mbLeft);
    EXPECT_EQ(scrolled(), c.afterPress) << c.name;
    w.f.drive.Wait(249);
    EXPECT_EQ(scrolled(), c.after249) << c.name;
    w.f.drive.Wait(1);
    EXPECT_EQ(scrolled(), c.after250) << c.name;
    w.f.drive.Wait(50);
    EXPECT_EQ(scrolled(), c.after300) << c.name;
    w.f.drive.Wait(1000);
    EXPECT_EQ(scrolled(), c.after1300) << c.name;
    w.f.drive.Release(mbLeft);
    w.f.drive.Wait(1000);
    EXPECT_EQ(scrolled(), c.after1300) << c.name << ": the release stops the repeat";
  }
}

// While a press on a bar holds the capture the pointer may be reported
// anywhere in the 32-bit range; the bars take it apart without overflow.
TEST(FormScrollBars, PressesHeldFarOutsideTheWindow) {
  struct Move {
    TPoint to;
    TPoint scrolled;  // the window's scroll position after the move
  };
  struct Case {
    std::string name;
    TPoint press;
    std::vector<Move> moves;
    int waitMs = 0;  // after each move
  };
  const Case cases[] = {
      {"horizontal thumb",
       {25, 191},
       {{{INT_MAX, 191}, {1717, 0}},
        {{INT_MIN, 191}, {0, 0}},
        {{INT_MAX, 190}, {1717, 0}},
        {{100, INT_MIN}, {0, 0}},  // far above the bar: back where the drag began
        {{INT_MAX, INT_MAX}, {0, 0}},
        {{INT_MIN, INT_MIN}, {0, 0}}}},
      {"vertical thumb",
       {291, 25},
       {{{291, INT_MAX}, {0, 817}},
        {{291, INT_MIN}, {0, 0}},
        {{290, INT_MAX}, {0, 817}},
        {{INT_MIN, 100}, {0, 0}},
        {{INT_MAX, INT_MAX}, {0, 0}}}},
      {"right arrow",
       {274, 191},
       {{{INT_MIN, INT_MIN}, {8, 0}}, {{INT_MAX, INT_MAX}, {8, 0}}, {{INT_MIN, 191}, {8, 0}}},
       1000},
  };
  for (const Case& c : cases) {
    ScrolledWindow w;
    w.f.drive.MoveTo(c.press.X, c.press.Y);
    w.f.drive.Press(mbLeft);
    for (const Move& m : c.moves) {
      w.f.drive.MoveTo(m.to.X, m.to.Y);
      w.f.drive.Wait(c.waitMs);
      EXPECT_EQ(w.f.form->ScrollPos(), m.scrolled) << c.name << " at " << m.to.X << "," << m.to.Y;
    }
    w.f.drive.Release(mbLeft);
    EXPECT_EQ(w.f.form->ScrollPos(), c.moves.back().scrolled) << c.name << ": the release";
    EXPECT_EQ(w.f.form->CaptureControl(), nullptr) << c.name;
  }
}

}  // namespace
}  // namespace mp::testing
