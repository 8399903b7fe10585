// Thin lines: one pixel per step along the major axis, chosen by the diamond
// rule. Pixel centres sit on integer coordinates; at each major coordinate the
// ideal line passes at some minor value v, and the pixel lit is the one whose
// diamond the line crosses, round(v). When v lies exactly halfway between two
// pixels the rule lights the upper one (x-major lines, pixels stacked: the
// diamond's top vertex) or the left one (y-major lines, pixels side by side:
// its left vertex), so ties always go to the smaller minor coordinate:
//
//   minor = ceil(v - 1/2)
//
// Lines at 45 degrees pass through pixel centres only and never tie. The
// set of pixels depends on the ideal line alone, not on its direction; the
// direction only decides which end pixel is left out.
#include <algorithm>
#include <cstdint>

#include "platform/graphics/raster.h"
#include "platform/graphics/raster_arith.h"

namespace mp {

namespace {

using raster_arith::CeilDiv;
using raster_arith::Int128;

// The walk along the major axis. Step k (0 <= k < length) is at major
// coordinate m0 + sign * k and minor coordinate n0 + ceil((2 k dn - D) / 2D),
// where D = length and |dn| <= D.
struct MajorWalk {
  std::int64_t m0;
  std::int64_t sign;  // +1 or -1
  std::int64_t length;
  std::int64_t n0;
  std::int64_t dn;

  [[nodiscard]] std::int64_t Major(std::int64_t k) const { return m0 + sign * k; }
  // The minor offset is the ceiling of this over 2D.
  [[nodiscard]] Int128 Numerator(std::int64_t k) const { return Int128{2} * k * dn - length; }
  [[nodiscard]] std::int64_t Minor(std::int64_t k) const {
    return n0 + static_cast<std::int64_t>(CeilDiv(Numerator(k), Int128{2} * length));
  }
};

// The first k in [lo, hi) for which `pred` holds, or hi; `pred` must be false
// up to some k and true from there on.
template <class Pred>
std::int64_t FirstTrue(std::int64_t lo, std::int64_t hi, Pred pred) {
  while (lo < hi) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    if (pred(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

}  // namespace

TRect Raster::ThinLine(TPoint from, TPoint to, Pixel px) {
  const std::int64_t x0 = std::int64_t{from.X} + m_origin.X;
  const std::int64_t y0 = std::int64_t{from.Y} + m_origin.Y;
  const std::int64_t dx = std::int64_t{to.X} - from.X;
  const std::int64_t dy = std::int64_t{to.Y} - from.Y;
  if ((dx == 0 && dy == 0) || m_clip.IsEmpty()) return {};

  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const std::int64_t dm = xMajor ? dx : dy;
  const MajorWalk walk{xMajor ? x0 : y0, dm < 0 ? -1 : 1, dm < 0 ? -dm : dm, xMajor ? y0 : x0,
                       xMajor ? dy : dx};
  const std::int64_t majorLo = xMajor ? m_clip.Left : m_clip.Top;
  const std::int64_t majorHi = xMajor ? m_clip.Right : m_clip.Bottom;
  const std::int64_t minorLo = xMajor ? m_clip.Top : m_clip.Left;
  const std::int64_t minorHi = xMajor ? m_clip.Bottom : m_clip.Right;

  // Steps whose major coordinate lies inside the clip.
  std::int64_t kLo = 0;
  std::int64_t kHi = walk.length;
  if (walk.sign > 0) {
    kLo = std::max(kLo, majorLo - walk.m0);
    kHi = std::min(kHi, majorHi - walk.m0);
  } else {
    kLo = std::max(kLo, walk.m0 - majorHi + 1);
    kHi = std::min(kHi, walk.m0 - majorLo + 1);
  }
  if (kLo >= kHi) return {};

  // The minor coordinate is monotonic in k, so the steps whose minor
  // coordinate lies inside the clip form one run, found by bisection.
  auto minorInside = [&](std::int64_t k) {
    const std::int64_t n = walk.Minor(k);
    return n >= minorLo && n < minorHi;
  };
  std::int64_t first = kLo;
  std::int64_t last = kHi;  // one past
  if (minorInside(kLo) && minorInside(kHi - 1)) {
    // Both ends inside: so is everything between.
  } else if (walk.dn >= 0) {
    first = FirstTrue(kLo, kHi, [&](std::int64_t k) { return walk.Minor(k) >= minorLo; });
    last = FirstTrue(first, kHi, [&](std::int64_t k) { return walk.Minor(k) >= minorHi; });
  } else {
    first = FirstTrue(kLo, kHi, [&](std::int64_t k) { return walk.Minor(k) < minorHi; });
    last = FirstTrue(first, kHi, [&](std::int64_t k) { return walk.Minor(k) < minorLo; });
  }
  if (first >= last) return {};

  // Bresenham's walk from the first visible step: minor = n0 + q, with the
  // error e = q * 2D - numerator kept in [0, 2D).
  const std::int64_t twoD = 2 * walk.length;
  const std::int64_t twoDn = 2 * walk.dn;
  std::int64_t minor = walk.Minor(first);
  auto error = static_cast<std::int64_t>(Int128{minor - walk.n0} * twoD - walk.Numerator(first));
  std::int64_t major = walk.Major(first);
  for (std::int64_t k = first; k < last; ++k) {
    const auto m = static_cast<int>(major);
    const auto n = static_cast<int>(minor);
    if (xMajor) {
      m_view.Row(n)[m] = px;
    } else {
      m_view.Row(m)[n] = px;
    }
    major += walk.sign;
    error -= twoDn;
    if (error < 0) {
      error += twoD;
      ++minor;
    } else if (error >= twoD) {
      error -= twoD;
      --minor;
    }
  }

  // Both coordinates are monotonic, so the end pixels span the bounds.
  const auto m1 = static_cast<int>(walk.Major(first));
  const auto m2 = static_cast<int>(walk.Major(last - 1));
  const auto n1 = static_cast<int>(walk.Minor(first));
  const auto n2 = static_cast<int>(walk.Minor(last - 1));
  const TRect majorMinor{std::min(m1, m2), std::min(n1, n2), std::max(m1, m2) + 1,
                         std::max(n1, n2) + 1};
  if (xMajor) return majorMinor;
  return {majorMinor.Top, majorMinor.Left, majorMinor.Bottom, majorMinor.Right};
}

}  // namespace mp
