// Wide lines: every pixel whose centre lies within w / 2 of the segment (a
// band along it closed by a disc at each end). A centre exactly on the
// outline counts where the outline faces up or left, the fill convention:
//
//   row strictly inside the capsule's height   [first centre >= left end, first centre >= right
//   end) top row, when the outline touches it       every centre on the touching points (they face
//   up) bottom row, when the outline touches it    nothing (it faces down)
//
// Each row's span is the union of the spans of three closed pieces: the disc
// at each end and the band between them. Because the capsule is convex that
// union is one run, [smallest left, largest right), and pieces that hold no
// centre can be left out. Only rows inside the clip are visited, each in
// constant time, so the cost is the painted pixels plus a constant per row.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/graphics/raster.h"
#include "platform/graphics/raster_arith.h"

namespace mp {

namespace {

using raster_arith::CeilDiv;
using raster_arith::CeilDivWalk;
using raster_arith::Int128;
using raster_arith::ISqrt;
using raster_arith::UInt128;

constexpr Int128 kFar = Int128{1} << 100;  // beyond any coordinate

// Centres x with left <= x < right.
struct XRange {
  Int128 left = kFar;
  Int128 right = -kFar;

  void Add(const XRange& o) {
    if (o.left >= o.right) return;
    left = std::min(left, o.left);
    right = std::max(right, o.right);
  }
};

// The disc of diameter w around a centre: row y at distance d holds the
// centres with 4 u^2 <= w^2 - 4 d^2, u = x - cx.
class DiscRows {
 public:
  DiscRows(std::int64_t cx, std::int64_t cy, std::int64_t w) : m_cx(cx), m_cy(cy), m_w(w) {}

  [[nodiscard]] XRange Row(std::int64_t y) const {
    const std::int64_t d = y - m_cy;
    if (2 * (d < 0 ? -d : d) >= m_w) return {};  // misses, or only touches
    const auto q = static_cast<std::uint64_t>(m_w * m_w - 4 * d * d);
    const auto m = static_cast<std::int64_t>(ISqrt(q) / 2);
    // The left end cx - sqrt(q)/2 rounds up to cx - m; the right end is
    // excluded when it falls on a centre.
    const bool rightOnCentre = static_cast<std::uint64_t>(4 * m * m) == q;
    return {m_cx - m, m_cx + m + (rightOnCentre ? 0 : 1)};
  }

 private:
  std::int64_t m_cx;
  std::int64_t m_cy;
  std::int64_t m_w;
};

// The band: the rectangle of width w along the segment A-B. Its rows come one
// after another from `firstRow`, each bound kept by a CeilDivWalk:
//   along the segment   0 <= (p - A) . d <= |d|^2
//   across it           |(p - A) x d| <= T, T = w |d| / 2
// For T (irrational in general) only t = floor(T) and whether T == t matter:
// ceil((C - T) / dy) == ceil((C - t) / dy) for any fraction dropped, and
// ceil((C + T) / dy) is ceil((C + t) / dy) when T is whole, else
// ceil((C + t + 1) / dy).
class BandRows {
 public:
  BandRows(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t w,
           std::int64_t firstRow)
      : m_row(firstRow) {
    // Point the segment down (or right, when level): dy >= 0.
    if (by < ay || (by == ay && bx < ax)) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    const std::int64_t dx = bx - ax;
    const std::int64_t dy = by - ay;
    const std::int64_t k0 = firstRow - ay;
    const Int128 d2 = Int128{dx} * dx + Int128{dy} * dy;

    m_vertical = dx == 0;
    m_rowLo = ay;
    m_rowHi = by;
    if (!m_vertical) {
      // x |dx| in [P, P + |d|^2], P linear in the row.
      const std::int64_t g = dx < 0 ? -dx : dx;
      const Int128 p0 =
          dx > 0 ? Int128{ax} * dx - Int128{k0} * dy : Int128{k0} * dy - Int128{ax} * dx - d2;
      const Int128 step = dx > 0 ? -dy : dy;
      m_alongLeft = CeilDivWalk(p0, step, g);
      m_alongRight = CeilDivWalk(p0 + d2, step, g);
    }

    // A level band covers every centre of the rows strictly inside it.
    m_level = dy == 0;
    if (!m_level) {
      // floor(T) = isqrt(floor(w^2 |d|^2 / 4)); split |d|^2 = 4a + b so that
      // nothing exceeds 128 bits.
      const auto w2 = static_cast<UInt128>(w) * static_cast<UInt128>(w);
      const auto ud2 = static_cast<UInt128>(d2);
      const UInt128 a = ud2 / 4;
      const UInt128 wb = w2 * (ud2 % 4);
      const UInt128 f = w2 * a + wb / 4;
      const std::uint64_t t = ISqrt(f);
      const bool whole = wb % 4 == 0 && static_cast<UInt128>(t) * t == f;
      // x dy in [C - T, C + T], C linear in the row.
      const Int128 c0 = Int128{ax} * dy + Int128{k0} * dx;
      m_acrossLeft = CeilDivWalk(c0 - t, dx, dy);
      m_acrossRight = CeilDivWalk(c0 + t + (whole ? 0 : 1), dx, dy);
    }
  }

  // The centres of the current row inside the band; moves on to the next row.
  XRange Next() {
    XRange r{-kFar, kFar};
    const bool inRows = !m_vertical || (m_row >= m_rowLo && m_row <= m_rowHi);
    if (!m_vertical) {
      r.left = std::max(r.left, m_alongLeft.Value());
      r.right = std::min(r.right, m_alongRight.Value());
      m_alongLeft.Next();
      m_alongRight.Next();
    }
    if (!m_level) {
      r.left = std::max(r.left, m_acrossLeft.Value());
      r.right = std::min(r.right, m_acrossRight.Value());
      m_acrossLeft.Next();
      m_acrossRight.Next();
    }
    ++m_row;
    return inRows ? r : XRange{};
  }

 private:
  std::int64_t m_row;
  bool m_vertical = false;
  bool m_level = false;
  std::int64_t m_rowLo = 0;
  std::int64_t m_rowHi = 0;
  CeilDivWalk m_alongLeft{0, 0, 1};
  CeilDivWalk m_alongRight{0, 0, 1};
  CeilDivWalk m_acrossLeft{0, 0, 1};
  CeilDivWalk m_acrossRight{0, 0, 1};
};

}  // namespace

TRect Raster::WideLine(TPoint from, TPoint to, int width, Pixel px) {
  if (width <= 1) return ThinLine(from, to, px);
  if (m_clip.IsEmpty()) return {};
  const std::int64_t ax = std::int64_t{from.X} + m_origin.X;
  const std::int64_t ay = std::int64_t{from.Y} + m_origin.Y;
  const std::int64_t bx = std::int64_t{to.X} + m_origin.X;
  const std::int64_t by = std::int64_t{to.Y} + m_origin.Y;
  const std::int64_t w = width;

  // Rows with centres inside: from the top of the upper disc, included when
  // it falls on a row, down to the bottom of the lower one, excluded.
  const std::int64_t upper = std::min(ay, by);
  const std::int64_t lower = std::max(ay, by);
  const auto rowFirst = static_cast<std::int64_t>(CeilDiv(2 * upper - w, 2));
  const auto rowEnd = static_cast<std::int64_t>(CeilDiv(2 * lower + w, 2));
  const std::int64_t y0 = std::max<std::int64_t>(rowFirst, m_clip.Top);
  const std::int64_t y1 = std::min<std::int64_t>(rowEnd, m_clip.Bottom);
  if (y0 >= y1) return {};

  // With an even width the outline touches the top row at the upper end
  // point, or along the whole segment when it is level.
  const bool touchesTopRow = w % 2 == 0;
  XRange topRow;
  if (ay == by) {
    topRow = {std::min(ax, bx), std::max(ax, bx) + 1};
  } else {
    const std::int64_t upperX = ay < by ? ax : bx;
    topRow = {upperX, upperX + 1};
  }

  const bool hasBand = ax != bx || ay != by;
  const DiscRows discA(ax, ay, w);
  const DiscRows discB(bx, by, w);
  BandRows band(ax, ay, bx, by, w, y0);

  TRect painted;
  for (auto y = static_cast<int>(y0); y < y1; ++y) {
    XRange span;
    const XRange bandSpan = hasBand ? band.Next() : XRange{};
    if (touchesTopRow && y == rowFirst) {
      span = topRow;
    } else {
      span.Add(discA.Row(y));
      span.Add(discB.Row(y));
      span.Add(bandSpan);
    }
    const auto left = static_cast<int>(raster_arith::Clamp(span.left, m_clip.Left, m_clip.Right));
    const auto right = static_cast<int>(raster_arith::Clamp(span.right, m_clip.Left, m_clip.Right));
    if (left >= right) continue;
    Pixel* row = m_view.Row(y);
    std::fill(row + left, row + right, px);
    painted = painted.Union({left, y, right, y + 1});
  }
  return painted;
}

}  // namespace mp
