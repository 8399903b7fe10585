// Raster: the clip and origin every routine shares, and the plain fills.
#include "platform/graphics/raster.h"

#include <algorithm>
#include <cstdint>

namespace mp {

namespace {

// A view without memory has nothing to draw into.
TRect DrawableBounds(const PixelView& view) {
  if (view.pixels == nullptr || view.width <= 0 || view.height <= 0) return {};
  return view.Bounds();
}

int ClampTo(std::int64_t v, int lo, int hi) {
  return static_cast<int>(std::clamp<std::int64_t>(v, lo, hi));
}

}  // namespace

Raster::Raster(PixelView view) : m_view(view), m_clip(DrawableBounds(view)) {}

Raster::Raster(PixelView view, TRect clip, TPoint origin)
    : m_view(view), m_clip(clip.Intersect(DrawableBounds(view))), m_origin(origin) {}

TRect Raster::FillSpan(int y, int x0, int x1, Pixel px) {
  const std::int64_t top = std::int64_t{y} + m_origin.Y;
  const TRect r{ClampTo(std::int64_t{x0} + m_origin.X, m_clip.Left, m_clip.Right),
                ClampTo(top, m_clip.Top, m_clip.Bottom),
                ClampTo(std::int64_t{x1} + m_origin.X, m_clip.Left, m_clip.Right),
                ClampTo(top + 1, m_clip.Top, m_clip.Bottom)};
  return FillViewRect(r, px);
}

TRect Raster::FillRect(const TRect& rect, Pixel px) {
  // Map to the view in 64 bits, then clip; the result fits the view.
  const TRect r{ClampTo(std::int64_t{rect.Left} + m_origin.X, m_clip.Left, m_clip.Right),
                ClampTo(std::int64_t{rect.Top} + m_origin.Y, m_clip.Top, m_clip.Bottom),
                ClampTo(std::int64_t{rect.Right} + m_origin.X, m_clip.Left, m_clip.Right),
                ClampTo(std::int64_t{rect.Bottom} + m_origin.Y, m_clip.Top, m_clip.Bottom)};
  return FillViewRect(r, px);
}

TRect Raster::FillViewRect(const TRect& r, Pixel px) {
  if (r.IsEmpty()) return {};
  for (int y = r.Top; y < r.Bottom; ++y) {
    Pixel* row = m_view.Row(y);
    std::fill(row + r.Left, row + r.Right, px);
  }
  return r;
}

}  // namespace mp
