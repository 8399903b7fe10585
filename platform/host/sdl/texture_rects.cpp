/*
 * Reduces the wanted rectangles to the area frame and texture share, without merging overlapping
 * ones; a frame without pixels, or no shared area, gives an empty list.
 */
#include "platform/host/sdl/texture_rects.h"

namespace mp {

std::vector<SDL_Rect> ClipToFrame(const PixelView& frame, TSize target,
                                  std::span<const TRect> rects) {
  std::vector<SDL_Rect> clipped;
  const TRect bounds = frame.Bounds().Intersect({0, 0, target.Width, target.Height});
  if (bounds.IsEmpty() || frame.pixels == nullptr) return clipped;
  for (const TRect& wanted : rects) {
    const TRect r = wanted.Intersect(bounds);
    if (!r.IsEmpty()) clipped.push_back({r.Left, r.Top, r.Width(), r.Height()});
  }
  return clipped;
}

}  // namespace mp
