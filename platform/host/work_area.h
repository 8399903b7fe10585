// Where the window opens on the desktop's work area (the screen less its
// panels): at its designed place when it fits there, else moved onto it.
#pragma once

#include <algorithm>
#include <climits>

#include "platform/graphics/geometry.h"

namespace mp {

// `outer` where the whole of it lies on `workArea`; otherwise moved, never
// resized, just enough that it does. On an axis where the window is larger
// than the work area its top or left edge goes to the work area's, so that
// its caption and corner stay on the screen. An empty work area (none
// known) leaves `outer` as it is.
inline TRect FitOnWorkArea(const TRect& outer, const TRect& workArea) {
  if (workArea.IsEmpty()) return outer;
  const auto start = [](long long from, long long size, long long lo, long long hi) {
    return size >= hi - lo ? lo : std::clamp(from, lo, hi - size);
  };
  const auto end = [](long long from, long long size) {
    return static_cast<int>(std::min<long long>(from + size, INT_MAX));
  };
  const long long width = static_cast<long long>(outer.Right) - outer.Left;
  const long long height = static_cast<long long>(outer.Bottom) - outer.Top;
  const long long left = start(outer.Left, width, workArea.Left, workArea.Right);
  const long long top = start(outer.Top, height, workArea.Top, workArea.Bottom);
  return {static_cast<int>(left), static_cast<int>(top), end(left, width), end(top, height)};
}

}  // namespace mp
