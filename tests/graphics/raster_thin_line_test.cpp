// Thin lines: the diamond rule's pixels in every octant, ties included; the
// end pixel left out; clipping; and end points anywhere in 32 bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/raster.h"
#include "tests/graphics/raster_test_support.h"

namespace mp {
namespace {

using testing::ClipAgrees;
using testing::kBlackPx;
using testing::kClipMargin;
using testing::kClipView;
using testing::Surface;
using Points = std::vector<std::pair<int, int>>;

Points Sorted(Points p) {
  std::sort(p.begin(), p.end(), [](auto a, auto b) {
    return std::pair(a.second, a.first) < std::pair(b.second, b.first);
  });
  return p;
}

struct LineCase {
  const char* name;
  TPoint to;      // from (5, 5)
  Points pixels;  // in the order drawn
};

// Slopes of 1/2 and 2 put every other step exactly halfway between two
// pixels: the upper one wins when they are stacked, the left one when they
// are side by side.
const LineCase kOctants[] = {
    {"right, down", {9, 7}, {{5, 5}, {6, 5}, {7, 6}, {8, 6}}},
    {"left, down", {1, 7}, {{5, 5}, {4, 5}, {3, 6}, {2, 6}}},
    {"right, up", {9, 3}, {{5, 5}, {6, 4}, {7, 4}, {8, 3}}},
    {"left, up", {1, 3}, {{5, 5}, {4, 4}, {3, 4}, {2, 3}}},
    {"down, right", {7, 9}, {{5, 5}, {5, 6}, {6, 7}, {6, 8}}},
    {"down, left", {3, 9}, {{5, 5}, {4, 6}, {4, 7}, {3, 8}}},
    {"up, right", {7, 1}, {{5, 5}, {5, 4}, {6, 3}, {6, 2}}},
    {"up, left", {3, 1}, {{5, 5}, {4, 4}, {4, 3}, {3, 2}}},
    {"diagonal down right", {8, 8}, {{5, 5}, {6, 6}, {7, 7}}},
    {"diagonal up left", {2, 2}, {{5, 5}, {4, 4}, {3, 3}}},
    {"diagonal down left", {2, 8}, {{5, 5}, {4, 6}, {3, 7}}},
    {"diagonal up right", {8, 2}, {{5, 5}, {6, 4}, {7, 3}}},
    {"horizontal", {1, 5}, {{5, 5}, {4, 5}, {3, 5}, {2, 5}}},
    {"vertical", {5, 8}, {{5, 5}, {5, 6}, {5, 7}}},
    // Shallower slopes: 1/3 has no ties, 3/5 ties at none, 1/4 at step 2.
    {"slope 1/3", {11, 7}, {{5, 5}, {6, 5}, {7, 6}, {8, 6}, {9, 6}, {10, 7}}},
    {"slope 3/5", {10, 8}, {{5, 5}, {6, 6}, {7, 6}, {8, 7}, {9, 7}}},
    {"slope -1/4", {1, 4}, {{5, 5}, {4, 5}, {3, 4}, {2, 4}}},
};

TEST(RasterThinLine, EachOctantPaintsTheDiamondRulePixels) {
  for (const LineCase& c : kOctants) {
    SCOPED_TRACE(c.name);
    Surface s(12, 12);
    const TRect bounds = Raster(s.View()).ThinLine({5, 5}, c.to, kBlackPx);
    EXPECT_EQ(s.PointsOf(kBlackPx), Sorted(c.pixels));
    EXPECT_EQ(bounds, s.InkBounds());
  }
}

// The pixels belong to the ideal line, not to the direction it is drawn in:
// reversed, the same pixels are painted except that the other end is left
// out.
TEST(RasterThinLine, ReversedLinePaintsTheSamePixelsButTheOtherEnd) {
  for (const LineCase& c : kOctants) {
    SCOPED_TRACE(c.name);
    Surface s(12, 12);
    Raster(s.View()).ThinLine(c.to, {5, 5}, kBlackPx);
    Points expected(c.pixels.begin() + 1, c.pixels.end());
    expected.emplace_back(c.to.X, c.to.Y);
    EXPECT_EQ(s.PointsOf(kBlackPx), Sorted(expected));
  }
}

TEST(RasterThinLine, ZeroLengthPaintsNothing) {
  Surface s(12, 12);
  EXPECT_EQ(Raster(s.View()).ThinLine({4, 4}, {4, 4}, kBlackPx), TRect{});
  EXPECT_EQ(s.PointsOf(kBlackPx), Points{});
}

// One pixel per step of the major axis, each 8-connected to the one before.
TEST(RasterThinLine, LongLinesAreGaplessWithOnePixelPerStep) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coord(0, 39);
  for (int i = 0; i < 300; ++i) {
    const TPoint a{coord(random), coord(random)};
    const TPoint b{coord(random), coord(random)};
    Surface s(40, 40);
    Raster(s.View()).ThinLine(a, b, kBlackPx);
    const Points pixels = s.PointsOf(kBlackPx);
    const int major = std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y));
    ASSERT_EQ(static_cast<int>(pixels.size()), major);
    if (major == 0) continue;
    EXPECT_EQ(s.At(a.X, a.Y), kBlackPx);
    EXPECT_NE(s.At(b.X, b.Y), kBlackPx);
    // Walking from `a`, every pixel has exactly one unvisited painted
    // neighbour until the last.
    std::vector<std::pair<int, int>> seen{{a.X, a.Y}};
    std::pair<int, int> at{a.X, a.Y};
    for (int step = 1; step < major; ++step) {
      int found = 0;
      std::pair<int, int> next;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const std::pair<int, int> n{at.first + dx, at.second + dy};
          if (n.first < 0 || n.second < 0 || n.first >= 40 || n.second >= 40) continue;
          if (s.At(n.first, n.second) != kBlackPx) continue;
          if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
          next = n;
          ++found;
        }
      }
      ASSERT_EQ(found, 1) << "from (" << a.X << "," << a.Y << ") to (" << b.X << "," << b.Y
                          << ") at step " << step;
      seen.push_back(next);
      at = next;
    }
  }
}

TEST(RasterThinLine, ClippedLineIsTheWholeLineRestrictedToTheClip) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coord(-kClipMargin, kClipView + kClipMargin - 1);
  const TRect clips[] = {{0, 0, kClipView, kClipView}, {3, 2, 9, 10}, {-5, 4, 30, 5}, {6, 6, 6, 9}};
  for (const TRect& clip : clips) {
    for (int i = 0; i < 400; ++i) {
      const TPoint a{coord(random), coord(random)};
      const TPoint b{coord(random), coord(random)};
      EXPECT_TRUE(ClipAgrees([&](Raster& r) { return r.ThinLine(a, b, kBlackPx); }, clip))
          << "(" << a.X << "," << a.Y << ") to (" << b.X << "," << b.Y << ")";
    }
  }
}

// End points and origins far apart in 32 bits: the mapping and the walk's
// start are computed without overflow, and the line is exact far from its
// ends.
TEST(RasterThinLine, EndPointsAnywhereInThirtyTwoBits) {
  {
    // Slope exactly 1 across the whole range: the view's diagonal.
    Surface s(12, 12);
    Raster(s.View()).ThinLine({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, kBlackPx);
    Points diagonal;
    for (int i = 0; i < 12; ++i) diagonal.emplace_back(i, i);
    EXPECT_EQ(s.PointsOf(kBlackPx), diagonal);
  }
  {
    // A rise of one over 2^32 - 1 columns crosses the halfway mark between
    // rows 5 and 6 just after x = -1: exact arithmetic puts x < 0 on row 5
    // and x >= 0 on row 6. The origin shows x = -6 .. 5.
    const std::vector<std::string> expected = {"............", "............", "............",
                                               "............", "............", "######......",
                                               "......######", "............", "............",
                                               "............", "............", "............"};
    for (bool reversed : {false, true}) {
      Surface s(12, 12);
      Raster r(s.View(), s.View().Bounds(), {6, 0});
      const TPoint left{INT_MIN, 5};
      const TPoint right{INT_MAX, 6};
      if (reversed) {
        r.ThinLine(right, left, kBlackPx);
      } else {
        r.ThinLine(left, right, kBlackPx);
      }
      EXPECT_EQ(s.Art(), expected) << (reversed ? "right to left" : "left to right");
    }
  }
  {
    // A short line near the top of the range, shown by an origin near the
    // bottom, draws as the same line near zero.
    Surface near(12, 12);
    Surface far(12, 12);
    Raster(near.View()).ThinLine({-3, 2}, {14, 9}, kBlackPx);
    const int shift = INT_MAX - 20;
    Raster(far.View(), far.View().Bounds(), {-shift, -shift})
        .ThinLine({-3 + shift, 2 + shift}, {14 + shift, 9 + shift}, kBlackPx);
    EXPECT_EQ(far.Art(), near.Art());
  }
  {
    // Lines that pass the view by paint nothing.
    Surface s(12, 12);
    Raster r(s.View());
    EXPECT_EQ(r.ThinLine({INT_MIN, INT_MIN}, {INT_MAX, INT_MIN + 7}, kBlackPx), TRect{});
    EXPECT_EQ(r.ThinLine({INT_MIN, 20}, {INT_MAX, 12}, kBlackPx), TRect{});
    EXPECT_EQ(s.PointsOf(kBlackPx), Points{});
  }
  {
    // Slope exactly -1 from corner to corner of the range: x + y = 11.
    Surface s(12, 12);
    Raster(s.View()).ThinLine({INT_MAX, INT_MIN + 12}, {INT_MIN + 12, INT_MAX}, kBlackPx);
    Points antiDiagonal;
    for (int i = 0; i < 12; ++i) antiDiagonal.emplace_back(11 - i, i);
    EXPECT_EQ(s.PointsOf(kBlackPx), antiDiagonal);
  }
}

}  // namespace
}  // namespace mp
