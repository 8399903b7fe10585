// Flood fills: a scan-line fill with an explicit stack. Each entry is a row
// and a range of it to search; every run of fillable pixels found there is
// widened to its whole extent, painted, and its rows above and below are
// pushed. Painted runs are always whole runs (bounded by non-fillable pixels
// or the clip), so a pixel is painted once and every pushed range is
// searched once: the cost is linear in the pixels visited.
//
// Which pixels are fillable, and how painted ones stop counting:
//   border fill, fill == border    not the border; painted ones become border
//   border fill, fill != border    not the border and not yet visited (a mask
//                                  of one bit per clip pixel)
//   surface fill, fill != surface  the surface colour; painted ones lose it
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/graphics/raster.h"

namespace mp {

namespace {

// Pixel scans: sixteen pixels at a time in vector compares, then one by one.
using PixelBlock = Pixel __attribute__((vector_size(16)));
constexpr std::ptrdiff_t kBlockPixels = 4;
constexpr int kChunk = 4 * kBlockPixels;

inline PixelBlock LoadBlock(const Pixel* p) {
  PixelBlock b;
  std::memcpy(&b, p, sizeof b);
  return b;
}

inline void StoreBlock(Pixel* p, PixelBlock b) {
  std::memcpy(p, &b, sizeof b);
}

// Whether any of the kChunk pixels at `p` is (`equal`) or is not v.
template <bool equal>
bool ChunkHas(const Pixel* p, PixelBlock v) {
  const PixelBlock b0 = LoadBlock(p);
  const PixelBlock b1 = LoadBlock(p + kBlockPixels);
  const PixelBlock b2 = LoadBlock(p + 2 * kBlockPixels);
  const PixelBlock b3 = LoadBlock(p + 3 * kBlockPixels);
  const auto hits = equal ? ((b0 == v) | (b1 == v) | (b2 == v) | (b3 == v))
                          : ((b0 != v) | (b1 != v) | (b2 != v) | (b3 != v));
  std::uint64_t lanes[2];
  std::memcpy(lanes, &hits, sizeof lanes);
  return (lanes[0] | lanes[1]) != 0;
}

inline void StoreChunk(Pixel* p, PixelBlock fill) {
  for (int i = 0; i < kChunk; i += kBlockPixels) StoreBlock(p + i, fill);
}

// The first x in [x, end) with (row[x] == v) == equal, or end.
template <bool equal>
int ScanForward(const Pixel* row, int x, int end, Pixel v) {
  const PixelBlock vv = PixelBlock{} + v;
  while (end - x >= kChunk && !ChunkHas<equal>(row + x, vv)) x += kChunk;
  while (x < end && (row[x] == v) != equal) ++x;
  return x;
}

// Paints `fill` from x rightwards up to the first pixel at or after x with
// (row[x] == v) == stop, or end; returns where it stopped. Scanning and
// painting in one pass keeps the row in the cache once.
template <bool stop>
int PaintForward(Pixel* row, int x, int end, Pixel v, Pixel fill) {
  const PixelBlock vv = PixelBlock{} + v;
  const PixelBlock ff = PixelBlock{} + fill;
  while (end - x >= kChunk && !ChunkHas<stop>(row + x, vv)) {
    StoreChunk(row + x, ff);
    x += kChunk;
  }
  for (; x < end && (row[x] == v) != stop; ++x) row[x] = fill;
  return x;
}

// The same leftwards from x down to begin; returns the leftmost pixel painted
// (x + 1 when none).
template <bool stop>
int PaintBackward(Pixel* row, int x, int begin, Pixel v, Pixel fill) {
  const PixelBlock vv = PixelBlock{} + v;
  const PixelBlock ff = PixelBlock{} + fill;
  while (x + 1 - begin >= kChunk && !ChunkHas<stop>(row + x + 1 - kChunk, vv)) {
    StoreChunk(row + x + 1 - kChunk, ff);
    x -= kChunk;
  }
  for (; x >= begin && (row[x] == v) != stop; --x) row[x] = fill;
  return x + 1;
}

// One bit per pixel of an area: which pixels the fill has painted. A row's
// bits are cleared when the fill first paints in it, so a small fill in a
// large view costs a flag per row, not a bit per pixel of the view.
class VisitedMask {
 public:
  explicit VisitedMask(const TRect& area)
      : m_area(area),
        m_wordsPerRow((static_cast<std::size_t>(area.Width()) + 63) / 64),
        m_words(std::make_unique_for_overwrite<std::uint64_t[]>(
            m_wordsPerRow * static_cast<std::size_t>(area.Height()))),
        m_rowInUse(static_cast<std::size_t>(area.Height()), false) {}

  void Mark(int y, int x0, int x1) {
    if (x0 >= x1) return;
    const auto rowIndex = static_cast<std::size_t>(y - m_area.Top);
    std::uint64_t* row = m_words.get() + rowIndex * m_wordsPerRow;
    if (!m_rowInUse[rowIndex]) {
      std::fill(row, row + m_wordsPerRow, std::uint64_t{0});
      m_rowInUse[rowIndex] = true;
    }
    const auto first = static_cast<std::size_t>(x0 - m_area.Left);
    const auto last = static_cast<std::size_t>(x1 - 1 - m_area.Left);
    const std::uint64_t head = ~std::uint64_t{0} << (first % 64);
    const std::uint64_t tail = ~std::uint64_t{0} >> (63 - last % 64);
    if (first / 64 == last / 64) {
      row[first / 64] |= head & tail;
      return;
    }
    row[first / 64] |= head;
    std::fill(row + first / 64 + 1, row + last / 64, ~std::uint64_t{0});
    row[last / 64] |= tail;
  }

  // The first x in [x, end) not yet painted, or end.
  [[nodiscard]] int NextClear(int y, int x, int end) const {
    if (x >= end) return end;
    const auto rowIndex = static_cast<std::size_t>(y - m_area.Top);
    if (!m_rowInUse[rowIndex]) return x;
    const std::uint64_t* row = m_words.get() + rowIndex * m_wordsPerRow;
    const auto i = static_cast<std::size_t>(x - m_area.Left);
    const auto last = static_cast<std::size_t>(end - m_area.Left);
    std::size_t word = i / 64;
    std::uint64_t free = ~row[word] & (~std::uint64_t{0} << (i % 64));
    while (free == 0) {
      ++word;
      if (word * 64 >= last) return end;
      free = ~row[word];
    }
    const std::size_t found = word * 64 + static_cast<std::size_t>(__builtin_ctzll(free));
    return found >= last ? end : m_area.Left + static_cast<int>(found);
  }

 private:
  TRect m_area;
  std::size_t m_wordsPerRow;
  std::unique_ptr<std::uint64_t[]> m_words;  // left uninitialised until a row is used
  std::vector<bool> m_rowInUse;
};

// Fillable: not the border colour and, when a mask is given, not painted yet.
class BorderRegion {
 public:
  BorderRegion(Pixel border, VisitedMask* visited) : m_border(border), m_visited(visited) {}

  [[nodiscard]] int NextFillable(const Pixel* row, int y, int x, int end) const {
    if (m_visited == nullptr) return ScanForward<false>(row, x, end, m_border);
    while (x < end) {
      x = m_visited->NextClear(y, x, end);
      if (x >= end || row[x] != m_border) return x;
      x = ScanForward<false>(row, x, end, m_border);
    }
    return end;
  }
  // A fillable pixel's run reaches to the border: painted runs are whole
  // runs, so a run not yet painted holds no painted pixel.
  int PaintRight(Pixel* row, int x, int end, Pixel fill) const {
    return PaintForward<true>(row, x, end, m_border, fill);
  }
  int PaintLeft(Pixel* row, int x, int begin, Pixel fill) const {
    return PaintBackward<true>(row, x, begin, m_border, fill);
  }
  void Painted(int y, int x0, int x1) {
    if (m_visited != nullptr) m_visited->Mark(y, x0, x1);
  }

 private:
  Pixel m_border;
  VisitedMask* m_visited;
};

// Fillable: the surface colour (the fill colour differs from it).
class SurfaceRegion {
 public:
  explicit SurfaceRegion(Pixel surface) : m_surface(surface) {}

  [[nodiscard]] int NextFillable(const Pixel* row, int /*y*/, int x, int end) const {
    return ScanForward<true>(row, x, end, m_surface);
  }
  int PaintRight(Pixel* row, int x, int end, Pixel fill) const {
    return PaintForward<false>(row, x, end, m_surface, fill);
  }
  int PaintLeft(Pixel* row, int x, int begin, Pixel fill) const {
    return PaintBackward<false>(row, x, begin, m_surface, fill);
  }
  void Painted(int /*y*/, int /*x0*/, int /*x1*/) {}

 private:
  Pixel m_surface;
};

// A range [x0, x1) of row y still to be searched for fillable runs.
struct Pending {
  int y;
  int x0;
  int x1;
};

template <class Region>
TRect ScanLineFill(const PixelView& view, const TRect& clip, TPoint start, Region& region,
                   Pixel fill) {
  if (region.NextFillable(view.Row(start.Y), start.Y, start.X, start.X + 1) != start.X) return {};
  TRect painted;
  std::vector<Pending> stack{{start.Y, start.X, start.X + 1}};
  while (!stack.empty()) {
    const Pending p = stack.back();
    stack.pop_back();
    Pixel* row = view.Row(p.y);
    int x = region.NextFillable(row, p.y, p.x0, p.x1);
    while (x < p.x1) {
      // Only a run found at the range's left edge can reach further left.
      const int left = x == p.x0 ? region.PaintLeft(row, x - 1, clip.Left, fill) : x;
      const int right = region.PaintRight(row, x, clip.Right, fill);
      region.Painted(p.y, left, right);
      painted = painted.Union({left, p.y, right, p.y + 1});
      if (p.y > clip.Top) stack.push_back({p.y - 1, left, right});
      if (p.y + 1 < clip.Bottom) stack.push_back({p.y + 1, left, right});
      // `right` is not fillable (or the clip's edge): go on after it.
      x = right < p.x1 - 1 ? region.NextFillable(row, p.y, right + 1, p.x1) : p.x1;
    }
  }
  return painted;
}

}  // namespace

TRect Raster::FloodFillBorder(TPoint start, Pixel border, Pixel fill) {
  const std::int64_t sx = std::int64_t{start.X} + m_origin.X;
  const std::int64_t sy = std::int64_t{start.Y} + m_origin.Y;
  if (sx < m_clip.Left || sx >= m_clip.Right || sy < m_clip.Top || sy >= m_clip.Bottom) return {};
  const TPoint at{static_cast<int>(sx), static_cast<int>(sy)};
  if (fill == border) {
    BorderRegion region(border, nullptr);
    return ScanLineFill(m_view, m_clip, at, region, fill);
  }
  VisitedMask visited(m_clip);
  BorderRegion region(border, &visited);
  return ScanLineFill(m_view, m_clip, at, region, fill);
}

TRect Raster::FloodFillSurface(TPoint start, Pixel surface, Pixel fill) {
  const std::int64_t sx = std::int64_t{start.X} + m_origin.X;
  const std::int64_t sy = std::int64_t{start.Y} + m_origin.Y;
  if (sx < m_clip.Left || sx >= m_clip.Right || sy < m_clip.Top || sy >= m_clip.Bottom) return {};
  // Filling a region with its own colour changes no pixel.
  if (fill == surface) return {};
  SurfaceRegion region(surface);
  return ScanLineFill(m_view, m_clip, {static_cast<int>(sx), static_cast<int>(sy)}, region, fill);
}

}  // namespace mp
