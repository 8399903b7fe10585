// Small surfaces for raster tests, written and read as ASCII art: one
// character per pixel, one string per row.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pixel_view.h"
#include "platform/graphics/raster.h"

namespace mp {

// Lets test failures show rectangles readably.
inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}

}  // namespace mp

namespace mp::testing {

constexpr Pixel kWhitePx = 0xFFFFFF;
constexpr Pixel kBlackPx = 0x000000;
constexpr Pixel kRedPx = 0xFF0000;
constexpr Pixel kBluePx = 0x0000FF;

// '.' white, '#' black, 'r' red, 'b' blue; any other colour reads as '?'.
inline char ArtChar(Pixel p) {
  switch (p) {
    case kWhitePx: return '.';
    case kBlackPx: return '#';
    case kRedPx: return 'r';
    case kBluePx: return 'b';
    default: return '?';
  }
}

inline Pixel ArtPixel(char c) {
  switch (c) {
    case '#': return kBlackPx;
    case 'r': return kRedPx;
    case 'b': return kBluePx;
    default: return kWhitePx;
  }
}

// A white surface of its own memory.
class Surface {
 public:
  Surface(int width, int height)
      : m_width(width),
        m_height(height),
        m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kWhitePx) {}

  // The surface drawn as `rows` (all of the surface's size).
  explicit Surface(const std::vector<std::string>& rows)
      : Surface(rows.empty() ? 0 : static_cast<int>(rows[0].size()),
                static_cast<int>(rows.size())) {
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x)
        Set(x, y, ArtPixel(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
    }
  }

  [[nodiscard]] PixelView View() { return {m_pixels.data(), m_width, m_height, m_width}; }
  [[nodiscard]] int Width() const { return m_width; }
  [[nodiscard]] int Height() const { return m_height; }

  [[nodiscard]] Pixel At(int x, int y) const { return m_pixels[Index(x, y)]; }
  void Set(int x, int y, Pixel p) { m_pixels[Index(x, y)] = p; }

  [[nodiscard]] std::vector<std::string> Art() const {
    std::vector<std::string> rows;
    for (int y = 0; y < m_height; ++y) {
      std::string row;
      for (int x = 0; x < m_width; ++x) row += ArtChar(At(x, y));
      rows.push_back(row);
    }
    return rows;
  }

  // The pixels of colour `p`, as a set of points in row order.
  [[nodiscard]] std::vector<std::pair<int, int>> PointsOf(Pixel p) const {
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        if (At(x, y) == p) points.emplace_back(x, y);
      }
    }
    return points;
  }

  // The bounding box of the pixels that are not white.
  [[nodiscard]] TRect InkBounds() const {
    TRect box;
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        if (At(x, y) != kWhitePx) box = box.Union({x, y, x + 1, y + 1});
      }
    }
    return box;
  }

  friend bool operator==(const Surface&, const Surface&) = default;

 private:
  [[nodiscard]] std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
           static_cast<std::size_t>(x);
  }

  int m_width;
  int m_height;
  std::vector<Pixel> m_pixels;
};

// A shape drawn on a 12 x 12 view through `clip` must paint, inside the
// clip, what it paints at the same place of a surface large enough to hold
// it whole (kClipMargin on every side), nothing outside the clip, and report
// the bounds of what it painted. `draw` paints black through a Raster.
constexpr int kClipView = 12;
constexpr int kClipMargin = 24;

template <class Draw>
::testing::AssertionResult ClipAgrees(Draw draw, const TRect& clip) {
  Surface whole(kClipView + 2 * kClipMargin, kClipView + 2 * kClipMargin);
  Raster wholeRaster(whole.View(), whole.View().Bounds(), {kClipMargin, kClipMargin});
  const TRect wholeBounds = draw(wholeRaster);
  if (wholeBounds != whole.InkBounds()) {
    return ::testing::AssertionFailure() << "bounds reported on the whole surface differ";
  }
  Surface view(kClipView, kClipView);
  Raster viewRaster(view.View(), clip, {0, 0});
  const TRect viewBounds = draw(viewRaster);
  if (viewBounds != view.InkBounds()) {
    return ::testing::AssertionFailure() << "bounds reported on the clipped view differ";
  }
  const TRect inside = clip.Intersect(view.View().Bounds());
  for (int y = 0; y < kClipView; ++y) {
    for (int x = 0; x < kClipView; ++x) {
      const Pixel expected =
          inside.Contains({x, y}) ? whole.At(x + kClipMargin, y + kClipMargin) : kWhitePx;
      if (view.At(x, y) != expected) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace mp::testing
