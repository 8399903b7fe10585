// Painter: rectangles mapped through the origin and clipped, anywhere in the
// range of int, the same as the raster routines map them.
#include "platform/graphics/painter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/graphics/raster_test_support.h"

namespace mp {
namespace {

using testing::Surface;

// Each row paints one black rectangle on a fresh white 6 x 3 surface through a Painter clipped to
// the whole view, then compares the surface's pixels, read back as ASCII art, with the expected
// picture.
TEST(Painter, FillRectMapsAndClipsWithoutOverflow) {
  struct Row {
    const char* what;
    TPoint origin;
    TRect rect;
    std::vector<std::string> art;
  };
  // View position is logical position plus origin, with right and bottom edges exclusive: INT_MAX
  // - 3 with origin -(INT_MAX - 4) lands on column 1, and INT_MAX on 4, so columns 1 to 3 are
  // painted. Origins 3 and -2 push an extreme edge past int, so a plain int sum would overflow.
  const Row rows[] = {
      {"inside", {1, 1}, {0, 0, 2, 1}, {"......", ".##...", "......"}},
      {"the whole range",
       {0, 0},
       {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
       {"######", "######", "######"}},
      {"the whole range, origin inside the view",
       {3, 1},
       {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
       {"######", "######", "######"}},
      {"near the top of the range, shown by an origin near the bottom",
       {-(INT_MAX - 4), 0},
       {INT_MAX - 3, 1, INT_MAX, 2},
       {"......", ".###..", "......"}},
      {"from the bottom of the range, origin left of the view",
       {-2, 0},
       {INT_MIN, 0, 4, 1},
       {"##....", "......", "......"}},
      {"passing the view by",
       {0, 0},
       {INT_MIN, INT_MIN, INT_MAX, INT_MIN + 5},
       {"......", "......", "......"}},
  };
  for (const Row& row : rows) {
    Surface s(6, 3);
    // The view points into the surface's own pixels, so Art() sees what was painted.
    Painter(s.View(), s.View().Bounds(), row.origin).FillRect(row.rect, clBlack);
    EXPECT_EQ(s.Art(), row.art) << row.what;
  }
}

}  // namespace
}  // namespace mp
