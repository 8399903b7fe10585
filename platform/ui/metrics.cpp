/*
 * Scales sizes given at 96 pixels per inch to a screen's density, using a rounded integer
 * division.
 */
#include "platform/ui/metrics.h"

#include <algorithm>

namespace mp {

namespace {
constexpr int kDesignPixelsPerInch = 96;
constexpr long long kLargestMetric = 1 << 20;  // no screen makes a part larger
}  // namespace

long long MulDivRound(long long a, long long b, long long c) {
  const long long num = a * b;
  const long long absNum = num < 0 ? -num : num;
  const long long absC = c < 0 ? -c : c;
  // Compares the remainder with the rest of the divisor, as doubling it could overflow: 5 / 2
  // leaves 1 >= 2 - 1, giving 3.
  const long long q = absNum / absC + (absNum % absC >= absC - absNum % absC ? 1 : 0);
  return (num < 0) != (c < 0) ? -q : q;
}

int ScaledPixels(int pixelsAt96, int pixelsPerInch) {
  const int ppi = pixelsPerInch > 0 ? pixelsPerInch : kDesignPixelsPerInch;
  return static_cast<int>(
      std::clamp(MulDivRound(pixelsAt96, ppi, kDesignPixelsPerInch), 0LL, kLargestMetric));
}

}  // namespace mp
