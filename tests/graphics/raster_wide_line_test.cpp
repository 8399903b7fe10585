// Wide lines: pixel centres within width / 2 of the segment, centres on the
// outline taken where it faces up or left; caps, widths, clipping, and end
// points and widths anywhere in 32 bits.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/raster.h"
#include "platform/graphics/raster_arith.h"
#include "tests/graphics/raster_test_support.h"

namespace mp {
namespace {

using raster_arith::Int128;
using testing::ClipAgrees;
using testing::kBlackPx;
using testing::kClipMargin;
using testing::kClipView;
using testing::Surface;
using Art = std::vector<std::string>;

// The capsule written down point by point: the distance from the centre to
// the nearest point q of the segment against w / 2, and on the outline the
// direction p - q, which faces left (x < 0) or straight up. `I` must hold
// the products (int64 for small coordinates, Int128 for large ones).
template <class I>
bool CapsuleHolds(I px, I py, I ax, I ay, I bx, I by, I w) {
  const I dx = bx - ax;
  const I dy = by - ay;
  const I d2 = dx * dx + dy * dy;
  const I ux = px - ax;
  const I uy = py - ay;
  const I along = ux * dx + uy * dy;
  I num = 0;  // squared distance num / den
  I den = 1;
  I nx = 0;  // outward direction, scaled
  I ny = 0;
  if (d2 == 0 || along <= 0) {
    num = ux * ux + uy * uy;
    nx = ux;
    ny = uy;
  } else if (along >= d2) {
    const I vx = px - bx;
    const I vy = py - by;
    num = vx * vx + vy * vy;
    nx = vx;
    ny = vy;
  } else {
    const I cross = ux * dy - uy * dx;
    num = cross * cross;
    den = d2;
    nx = ux * d2 - along * dx;
    ny = uy * d2 - along * dy;
  }
  const I lhs = 4 * num;
  const I rhs = w * w * den;
  if (lhs != rhs) return lhs < rhs;
  return nx < 0 || (nx == 0 && ny < 0);
}

// The capsule drawn from the reference, in view coordinates.
template <class I>
Surface ReferenceCapsule(int width, int height, I ax, I ay, I bx, I by, I w) {
  Surface s(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (CapsuleHolds<I>(x, y, ax, ay, bx, by, w)) s.Set(x, y, kBlackPx);
    }
  }
  return s;
}

Art Drawn(int size, TPoint a, TPoint b, int width) {
  Surface s(size, size);
  const TRect bounds = Raster(s.View()).WideLine(a, b, width, kBlackPx);
  EXPECT_EQ(bounds, s.InkBounds());
  return s.Art();
}

TEST(RasterWideLine, ZeroLengthPaintsTheDisc) {
  // Width 2 and 4 show the convention most plainly: the top and left points
  // of the outline are in, the bottom and right ones out.
  // clang-format off
  EXPECT_EQ(Drawn(7, {3, 3}, {3, 3}, 2),
            (Art{".......",
                 ".......",
                 "...#...",
                 "..##...",
                 ".......",
                 ".......",
                 "......."}));
  EXPECT_EQ(Drawn(7, {3, 3}, {3, 3}, 3),
            (Art{".......",
                 ".......",
                 "..###..",
                 "..###..",
                 "..###..",
                 ".......",
                 "......."}));
  EXPECT_EQ(Drawn(7, {3, 3}, {3, 3}, 4),
            (Art{".......",
                 "...#...",
                 "..###..",
                 ".####..",
                 "..###..",
                 ".......",
                 "......."}));
  EXPECT_EQ(Drawn(12, {6, 6}, {6, 6}, 10),
            (Art{"............",
                 "......#.....",
                 "...######...",
                 "..########..",
                 "..#########.",
                 "..#########.",
                 ".##########.",
                 "..#########.",
                 "..#########.",
                 "..########..",
                 "...######...",
                 "............"}));
  // clang-format on
}

TEST(RasterWideLine, LevelSegmentCoversItsWidthInRows) {
  struct Case {
    int width;
    int firstRow;
    int lastRow;
  };
  for (const Case c : {Case{10, 45, 54}, Case{3, 49, 51}, Case{2, 49, 50}, Case{4, 48, 51}}) {
    SCOPED_TRACE(c.width);
    Surface s(100, 100);
    const TRect bounds = Raster(s.View()).WideLine({20, 50}, {80, 50}, c.width, kBlackPx);
    EXPECT_EQ(bounds.Top, c.firstRow);
    EXPECT_EQ(bounds.Bottom, c.lastRow + 1);
    EXPECT_EQ(bounds, s.InkBounds());
    // Every row in between reaches past both end points (the round caps).
    for (int y = c.firstRow + 1; y < c.lastRow; ++y) {
      EXPECT_EQ(s.At(20, y), kBlackPx);
      EXPECT_EQ(s.At(80, y), kBlackPx);
    }
  }
  // Width 3: the caps round off the block's corners only at 1.5 px radius,
  // so a 3-row band runs from one pixel before the start to one after the
  // end.
  // clang-format off
  EXPECT_EQ(Drawn(12, {2, 5}, {9, 5}, 3),
            (Art{"............",
                 "............",
                 "............",
                 "............",
                 ".##########.",
                 ".##########.",
                 ".##########.",
                 "............",
                 "............",
                 "............",
                 "............",
                 "............"}));
  // clang-format on
}

// Random segments and widths against the point-by-point reference.
TEST(RasterWideLine, MatchesTheCapsulePixelForPixel) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> coord(-4, 35);
  std::uniform_int_distribution<int> widthOf(2, 14);
  for (int i = 0; i < 1500; ++i) {
    const TPoint a{coord(random), coord(random)};
    const TPoint b = i % 10 == 0 ? a : TPoint{coord(random), coord(random)};
    const int w = widthOf(random);
    Surface s(32, 32);
    const TRect bounds = Raster(s.View()).WideLine(a, b, w, kBlackPx);
    const Surface expected = ReferenceCapsule<std::int64_t>(32, 32, a.X, a.Y, b.X, b.Y, w);
    ASSERT_EQ(s.Art(), expected.Art())
        << "(" << a.X << "," << a.Y << ") to (" << b.X << "," << b.Y << ") width " << w;
    ASSERT_EQ(bounds, s.InkBounds());
  }
}

TEST(RasterWideLine, ClippedLineIsTheWholeLineRestrictedToTheClip) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> coord(-12, kClipView + 11);
  const TRect clips[] = {{0, 0, kClipView, kClipView}, {3, 2, 9, 10}, {-5, 4, 30, 5}, {6, 6, 6, 9}};
  for (const TRect& clip : clips) {
    for (int width : {2, 3, 4, 7, 10}) {
      for (int i = 0; i < 150; ++i) {
        const TPoint a{coord(random), coord(random)};
        const TPoint b{coord(random), coord(random)};
        EXPECT_TRUE(ClipAgrees([&](Raster& r) { return r.WideLine(a, b, width, kBlackPx); }, clip))
            << "(" << a.X << "," << a.Y << ") to (" << b.X << "," << b.Y << ") width " << width;
      }
    }
  }
  static_assert(kClipMargin >= 12 + 10 / 2, "the whole line fits the reference surface");
}

TEST(RasterWideLine, WidestPenAcrossTheWholeRangeFillsTheView) {
  for (const TSize size : {TSize{12, 12}, TSize{369, 441}}) {
    Surface s(size.Width, size.Height);
    const TRect bounds =
        Raster(s.View()).WideLine({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, INT_MAX, kBlackPx);
    EXPECT_EQ(bounds, s.View().Bounds());
    EXPECT_EQ(s.InkBounds(), s.View().Bounds());
    EXPECT_EQ(s.PointsOf(kBlackPx).size(), static_cast<std::size_t>(size.Width * size.Height));
  }
}

// The outline of a huge pen passing through the view, where it meets pixel
// centres exactly: only exact arithmetic decides those.
TEST(RasterWideLine, HugeWidthsKeepTheOutlineExact) {
  auto paintedWhere = [](auto inside) {
    Surface s(12, 12);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        if (inside(x, y)) s.Set(x, y, kBlackPx);
      }
    }
    return s.Art();
  };
  auto draw = [](TPoint a, TPoint b, int w) {
    Surface s(12, 12);
    Raster(s.View()).WideLine(a, b, w, kBlackPx);
    return s.Art();
  };
  // A level band of odd width: its top edge at y = 5.5.
  EXPECT_EQ(draw({INT_MIN, 1073741829}, {INT_MAX, 1073741829}, INT_MAX),
            paintedWhere([](int, int y) { return y >= 6; }));
  // Even width: the top edge on row 6 is in, the bottom edge on row 5 out.
  EXPECT_EQ(draw({INT_MIN, 1073741829}, {INT_MAX, 1073741829}, INT_MAX - 1),
            paintedWhere([](int, int y) { return y >= 6; }));
  EXPECT_EQ(draw({INT_MIN, -1073741818}, {INT_MAX, -1073741818}, INT_MAX - 1),
            paintedWhere([](int, int y) { return y < 5; }));
  // A band along (3, 4) with half width 10^9 = 5 * 2 * 10^8: its outline is
  // the line 4x = 3y. On the band's right side the outline faces right and
  // is out; mirrored, it faces left and is in.
  const int k = 1 << 28;
  EXPECT_EQ(draw({-1250000000 - 3 * k, -4 * k}, {-1250000000 + 3 * k, 4 * k}, 2000000000),
            paintedWhere([](int x, int y) { return 4 * x < 3 * y; }));
  EXPECT_EQ(draw({1250000000 - 3 * k, -4 * k}, {1250000000 + 3 * k, 4 * k}, 2000000000),
            paintedWhere([](int x, int y) { return 4 * x >= 3 * y; }));
  // A disc of radius 10^9 whose outline passes (6, 6) at (6, 8) * 10^8 from
  // its centre: there it faces right and down, so (6, 6) is out; mirrored it
  // faces left and is in.
  const TPoint right{6 - 600000000, 6 - 800000000};
  EXPECT_EQ(draw(right, right, 2000000000),
            paintedWhere([](int x, int y) { return 3 * (x - 6) + 4 * (y - 6) < 0; }));
  const TPoint left{6 + 600000000, 6 - 800000000};
  EXPECT_EQ(draw(left, left, 2000000000), paintedWhere([](int x, int y) {
              return 3 * (x - 6) - 4 * (y - 6) > 0 || (x == 6 && y == 6);
            }));
  // A disc of the widest pen at the far corner does not reach the view.
  EXPECT_EQ(Raster(Surface(12, 12).View())
                .WideLine({INT_MIN, INT_MIN}, {INT_MIN, INT_MIN}, INT_MAX, kBlackPx),
            TRect{});
}

// Long segments from far outside, passing near the view at a random point,
// through random origins, against the reference in 128 bits.
TEST(RasterWideLine, LongSegmentsFromFarAwayMatchTheCapsule) {
  std::mt19937 random(9);
  std::uniform_int_distribution<int> nearView(-40, 51);
  std::uniform_int_distribution<int> far(-(1 << 30) + 100, (1 << 30) - 100);
  std::uniform_int_distribution<int> widthOf(2, 60);
  for (int i = 0; i < 1000; ++i) {
    const TPoint origin{far(random), far(random)};
    const TPoint p{nearView(random) - origin.X, nearView(random) - origin.Y};
    const TPoint v{far(random), far(random)};
    const TPoint a{p.X - v.X, p.Y - v.Y};
    const TPoint b = i % 3 == 0 ? p : TPoint{p.X + v.X, p.Y + v.Y};
    const int w = widthOf(random);
    Surface s(12, 12);
    Raster(s.View(), s.View().Bounds(), origin).WideLine(a, b, w, kBlackPx);
    const Surface expected =
        ReferenceCapsule<Int128>(12, 12, Int128{a.X} + origin.X, Int128{a.Y} + origin.Y,
                                 Int128{b.X} + origin.X, Int128{b.Y} + origin.Y, w);
    ASSERT_EQ(s.Art(), expected.Art())
        << "(" << a.X << "," << a.Y << ") to (" << b.X << "," << b.Y << ") width " << w
        << " origin (" << origin.X << "," << origin.Y << ")";
  }
}

TEST(RasterWideLine, WidthBelowTwoDrawsTheThinLine) {
  for (int w : {1, 0, -5}) {
    Surface wide(12, 12);
    Surface thin(12, 12);
    Raster(wide.View()).WideLine({1, 2}, {9, 7}, w, kBlackPx);
    Raster(thin.View()).ThinLine({1, 2}, {9, 7}, kBlackPx);
    EXPECT_EQ(wide.Art(), thin.Art()) << w;
  }
}

}  // namespace
}  // namespace mp
