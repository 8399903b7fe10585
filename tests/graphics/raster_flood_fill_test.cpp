// Flood fills: the 4-connected region inside or outside a border, the cases
// where the fill colour is the border's or is already in the region, the
// start on a border or outside, the clip, and the surface fill.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/raster.h"
#include "tests/graphics/raster_test_support.h"

namespace mp {
namespace {

using testing::kBlackPx;
using testing::kBluePx;
using testing::kRedPx;
using testing::Surface;
using Art = std::vector<std::string>;

// A closed rectangle of thin lines, drawn the way the program draws it.
Surface Rectangle() {
  Surface s(12, 12);
  Raster r(s.View());
  r.ThinLine({2, 2}, {9, 2}, kBlackPx);
  r.ThinLine({9, 2}, {9, 8}, kBlackPx);
  r.ThinLine({9, 8}, {2, 8}, kBlackPx);
  r.ThinLine({2, 8}, {2, 2}, kBlackPx);
  return s;
}

TEST(RasterFloodFill, FillsInsideTheBorderOnly) {
  Surface s = Rectangle();
  const TRect bounds = Raster(s.View()).FloodFillBorder({5, 5}, kBlackPx, kRedPx);
  // clang-format off
  EXPECT_EQ(s.Art(), (Art{"............",
                          "............",
                          "..########..",
                          "..#rrrrrr#..",
                          "..#rrrrrr#..",
                          "..#rrrrrr#..",
                          "..#rrrrrr#..",
                          "..#rrrrrr#..",
                          "..########..",
                          "............",
                          "............",
                          "............"}));
  // clang-format on
  EXPECT_EQ(bounds, (TRect{3, 3, 9, 8}));
}

TEST(RasterFloodFill, FillsOutsideTheBorderOnly) {
  Surface s = Rectangle();
  const TRect bounds = Raster(s.View()).FloodFillBorder({0, 11}, kBlackPx, kRedPx);
  // clang-format off
  EXPECT_EQ(s.Art(), (Art{"rrrrrrrrrrrr",
                          "rrrrrrrrrrrr",
                          "rr########rr",
                          "rr#......#rr",
                          "rr#......#rr",
                          "rr#......#rr",
                          "rr#......#rr",
                          "rr#......#rr",
                          "rr########rr",
                          "rrrrrrrrrrrr",
                          "rrrrrrrrrrrr",
                          "rrrrrrrrrrrr"}));
  // clang-format on
  EXPECT_EQ(bounds, s.View().Bounds());
}

// A thin diagonal is 8-connected only; the 4-connected fill cannot slip
// between its pixels.
TEST(RasterFloodFill, DiagonalThinBorderHolds) {
  Surface s(8, 8);
  Raster(s.View()).ThinLine({0, 7}, {8, -1}, kBlackPx);
  Raster(s.View()).FloodFillBorder({0, 0}, kBlackPx, kRedPx);
  // clang-format off
  EXPECT_EQ(s.Art(), (Art{"rrrrrrr#",
                          "rrrrrr#.",
                          "rrrrr#..",
                          "rrrr#...",
                          "rrr#....",
                          "rr#.....",
                          "r#......",
                          "#......."}));
  // clang-format on
}

TEST(RasterFloodFill, StartOnTheBorderOrOutsidePaintsNothing) {
  for (const TPoint start :
       {TPoint{2, 5}, TPoint{-1, 5}, TPoint{5, 12}, TPoint{INT_MIN, INT_MAX}}) {
    Surface s = Rectangle();
    const Surface before = s;
    EXPECT_EQ(Raster(s.View()).FloodFillBorder(start, kBlackPx, kRedPx), TRect{});
    EXPECT_EQ(s.Art(), before.Art());
  }
  // Outside the clip, though inside the view.
  Surface s = Rectangle();
  EXPECT_EQ(Raster(s.View(), {0, 0, 4, 4}, {0, 0}).FloodFillBorder({5, 5}, kBlackPx, kRedPx),
            TRect{});
  EXPECT_EQ(s.Art(), Rectangle().Art());
}

// Filling with the border's own colour: the region takes the border colour
// and the fill still ends.
TEST(RasterFloodFill, FillColourEqualToTheBorder) {
  Surface s = Rectangle();
  Raster(s.View()).FloodFillBorder({5, 5}, kBlackPx, kBlackPx);
  // clang-format off
  EXPECT_EQ(s.Art(), (Art{"............",
                          "............",
                          "..########..",
                          "..########..",
                          "..########..",
                          "..########..",
                          "..########..",
                          "..########..",
                          "..########..",
                          "............",
                          "............",
                          "............"}));
  // clang-format on
}

// Pixels that already have the fill colour are part of the region: the fill
// goes through them, even where they are the only way into a chamber.
TEST(RasterFloodFill, FillColourAlreadyInTheRegion) {
  // clang-format off
  Surface s(Art{"############",
                "#....#.....#",
                "#.rr.#.rr..#",
                "#....r.....#",
                "#rrrr#..r..#",
                "######rr####",
                "#.....r....#",
                "#..........#",
                "############"});
  // clang-format on
  const TRect bounds = Raster(s.View()).FloodFillBorder({1, 1}, kBlackPx, kRedPx);
  // clang-format off
  EXPECT_EQ(s.Art(),
            (Art{"############",
                 "#rrrr#rrrrr#",
                 "#rrrr#rrrrr#",
                 "#rrrrrrrrrr#",
                 "#rrrr#rrrrr#",
                 "######rr####",
                 "#rrrrrrrrrr#",
                 "#rrrrrrrrrr#",
                 "############"}));
  // clang-format on
  EXPECT_EQ(bounds, (TRect{1, 1, 11, 8}));
}

// Colours other than the border's do not stop the fill and are painted.
TEST(RasterFloodFill, OtherColoursArePaintedOver) {
  // clang-format off
  Surface s(Art{"#######",
                "#.bbb.#",
                "#.b.b.#",
                "#.bbb.#",
                "#######"});
  // clang-format on
  Raster(s.View()).FloodFillBorder({1, 1}, kBlackPx, kRedPx);
  // clang-format off
  EXPECT_EQ(s.Art(), (Art{"#######",
                          "#rrrrr#",
                          "#rrrrr#",
                          "#rrrrr#",
                          "#######"}));
  // clang-format on
}

TEST(RasterFloodFill, StaysInsideTheClipAndUsesTheOrigin) {
  Surface s = Rectangle();
  // Logical (2, 2) is view (5, 5); the clip cuts the rectangle's inside.
  const TRect bounds =
      Raster(s.View(), {0, 0, 7, 6}, {3, 3}).FloodFillBorder({2, 2}, kBlackPx, kRedPx);
  // clang-format off
  EXPECT_EQ(s.Art(), (Art{"............",
                          "............",
                          "..########..",
                          "..#rrrr..#..",
                          "..#rrrr..#..",
                          "..#rrrr..#..",
                          "..#......#..",
                          "..#......#..",
                          "..########..",
                          "............",
                          "............",
                          "............"}));
  // clang-format on
  EXPECT_EQ(bounds, (TRect{3, 3, 7, 6}));
}

// A maze of one-pixel corridors: the fill winds through all of it (and
// needs no recursion to do so).
TEST(RasterFloodFill, WindingRegionIsFilledWhole) {
  Surface s(301, 301);
  for (int y = 1; y < 300; y += 2) {
    // Walls on every odd row with a gap alternating between the ends.
    for (int x = 0; x < 301; ++x) s.Set(x, y, kBlackPx);
    s.Set((y / 2) % 2 == 0 ? 300 : 0, y, 0xFFFFFF);
  }
  const TRect bounds = Raster(s.View()).FloodFillBorder({0, 0}, kBlackPx, kRedPx);
  EXPECT_EQ(bounds, s.View().Bounds());
  EXPECT_EQ(s.PointsOf(0xFFFFFF).size(), 0U);
}

// Random pictures of three colours against a plain breadth-first search over
// 4-neighbours: both fill styles, with fills of each colour, through a clip.
TEST(RasterFloodFill, MatchesABreadthFirstSearch) {
  std::mt19937 random(17);
  const Pixel colours[] = {kBlackPx, kRedPx, testing::kWhitePx};
  const TRect clip{5, 3, 147, 88};
  for (int round = 0; round < 60; ++round) {
    Surface s(150, 90);
    std::uniform_int_distribution<int> pick(0, 99);
    const int blackShare = 20 + round % 40;
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) {
        const int p = pick(random);
        s.Set(x, y, p < blackShare ? kBlackPx : p < blackShare + 15 ? kRedPx : testing::kWhitePx);
      }
    }
    const bool surfaceStyle = round % 3 == 2;
    const Pixel colour = colours[round % 2];
    const Pixel fill = colours[(round / 2) % 3];
    const TPoint start{std::uniform_int_distribution<int>(0, 149)(random),
                       std::uniform_int_distribution<int>(0, 89)(random)};

    Surface expected = s;
    auto inRegion = [&](int x, int y) {
      return surfaceStyle ? s.At(x, y) == colour : s.At(x, y) != colour;
    };
    TRect expectedBounds;
    const bool paints =
        clip.Contains(start) && inRegion(start.X, start.Y) && !(surfaceStyle && fill == colour);
    if (paints) {
      std::vector<bool> seen(150 * 90);
      std::vector<TPoint> queue{start};
      seen[static_cast<std::size_t>(start.Y * 150 + start.X)] = true;
      for (std::size_t i = 0; i < queue.size(); ++i) {
        const TPoint p = queue[i];
        expected.Set(p.X, p.Y, fill);
        expectedBounds = expectedBounds.Union({p.X, p.Y, p.X + 1, p.Y + 1});
        for (const TPoint n : {TPoint{p.X - 1, p.Y}, TPoint{p.X + 1, p.Y}, TPoint{p.X, p.Y - 1},
                               TPoint{p.X, p.Y + 1}}) {
          const auto index = static_cast<std::size_t>(n.Y * 150 + n.X);
          if (!clip.Contains(n) || seen[index] || !inRegion(n.X, n.Y)) continue;
          seen[index] = true;
          queue.push_back(n);
        }
      }
    }

    Raster raster(s.View(), clip, {0, 0});
    const TRect bounds = surfaceStyle ? raster.FloodFillSurface(start, colour, fill)
                                      : raster.FloodFillBorder(start, colour, fill);
    ASSERT_EQ(s.Art(), expected.Art()) << "round " << round;
    ASSERT_EQ(bounds, expectedBounds) << "round " << round;
  }
}

TEST(RasterFloodFill, SurfaceFillPaintsTheConnectedPixelsOfOneColour) {
  const Art start{"bbbb..", "b..b..", "bbbb.b", "..b..b", "rrb.bb"};
  Surface s(start);
  const TRect bounds = Raster(s.View()).FloodFillSurface({0, 0}, kBluePx, kBlackPx);
  // clang-format off
  EXPECT_EQ(s.Art(), (Art{"####..",
                          "#..#..",
                          "####.b",
                          "..#..b",
                          "rr#.bb"}));
  // clang-format on
  EXPECT_EQ(bounds, (TRect{0, 0, 4, 5}));
  // A start of another colour, or a fill of the region's own colour, paints
  // nothing.
  Surface t(start);
  EXPECT_EQ(Raster(t.View()).FloodFillSurface({1, 1}, kBluePx, kBlackPx), TRect{});
  EXPECT_EQ(Raster(t.View()).FloodFillSurface({0, 0}, kBluePx, kBluePx), TRect{});
  EXPECT_EQ(t.Art(), start);
}

}  // namespace
}  // namespace mp
