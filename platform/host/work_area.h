// Where the window opens on the desktop's work area (the screen less its
// panels): at its designed place and size when it fits there, else moved
// onto it and, where it is larger, made to fit it.
#pragma once

#include <algorithm>

#include "platform/graphics/geometry.h"

namespace mp {

// `outer` (the window with the frame the window manager draws around it)
// where the whole of it lies on `workArea`; otherwise moved just enough that
// it does, and on an axis where it is larger than the work area made as
// large as the work area and put at its edge. So the whole frame stays on
// the work area, its caption with the buttons at both of its ends above all,
// whatever the window's designed size; the window's own scroll bars show
// what no longer fits. An empty work area (none known) leaves `outer` as it
// is.
inline TRect FitOnWorkArea(const TRect& outer, const TRect& workArea) {
  if (workArea.IsEmpty()) return outer;
  // The start and size on one axis, in 64 bits: a stored rectangle may span
  // more than int holds.
  struct Span {
    long long start;
    long long size;
  };
  const auto fit = [](long long from, long long size, long long lo, long long hi) {
    if (size >= hi - lo) return Span{lo, hi - lo};
    return Span{std::clamp(from, lo, hi - size), size};
  };
  const Span x = fit(outer.Left, static_cast<long long>(outer.Right) - outer.Left, workArea.Left,
                     workArea.Right);
  const Span y = fit(outer.Top, static_cast<long long>(outer.Bottom) - outer.Top, workArea.Top,
                     workArea.Bottom);
  return {static_cast<int>(x.start), static_cast<int>(y.start), static_cast<int>(x.start + x.size),
          static_cast<int>(y.start + y.size)};
}

}  // namespace mp
