// Exact integer arithmetic shared by the raster routines. Logical coordinates
// plus an origin need 33 bits, their products up to 68, so the routines work
// in 64-bit and 128-bit integers and never in floating point.
#pragma once

#include <cmath>
#include <cstdint>

namespace mp::raster_arith {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// The ceiling of n / d for d > 0.
constexpr Int128 CeilDiv(Int128 n, Int128 d) {
  const Int128 q = n / d;
  return (n % d != 0 && n > 0) ? q + 1 : q;
}

// Clamps a wide value into [lo, hi].
constexpr std::int64_t Clamp(Int128 v, std::int64_t lo, std::int64_t hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return static_cast<std::int64_t>(v);
}

// floor(sqrt(n)). The floating-point estimate is off by at most a few units
// and is then corrected exactly.
inline std::uint64_t ISqrt(std::uint64_t n) {
  auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
  while (r > 0 && static_cast<UInt128>(r) * r > n) --r;
  while (static_cast<UInt128>(r + 1) * (r + 1) <= n) ++r;
  return r;
}

// floor(sqrt(n)) for n < 2^128 (the result then fits 64 bits).
inline std::uint64_t ISqrt(UInt128 n) {
  const long double estimate = std::sqrt(static_cast<long double>(n));
  auto r = estimate >= 18446744073709551615.0L ? UINT64_MAX : static_cast<std::uint64_t>(estimate);
  // (r + 1)^2 must not wrap: r < 2^64 - 1 keeps it below 2^128.
  while (r > 0 && static_cast<UInt128>(r) * r > n) --r;
  while (r < UINT64_MAX && static_cast<UInt128>(r + 1) * (r + 1) <= n) ++r;
  return r;
}

// The values ceil((n0 + k * step) / den) for k = 0, 1, 2, ... (den > 0),
// one addition per step instead of a division: n = q * den - r, 0 <= r < den.
class CeilDivWalk {
 public:
  CeilDivWalk(Int128 n0, Int128 step, std::int64_t den)
      : m_q(CeilDiv(n0, den)),
        m_r(static_cast<std::int64_t>(m_q * den - n0)),
        m_den(den),
        m_stepQ(CeilDiv(step, den)),
        m_stepR(static_cast<std::int64_t>(m_stepQ * den - step)) {}

  [[nodiscard]] Int128 Value() const { return m_q; }
  void Next() {
    m_q += m_stepQ;
    m_r += m_stepR;
    if (m_r >= m_den) {
      m_r -= m_den;
      m_q -= 1;
    }
  }

 private:
  Int128 m_q;
  std::int64_t m_r;
  std::int64_t m_den;
  Int128 m_stepQ;
  std::int64_t m_stepR;
};

}  // namespace mp::raster_arith
