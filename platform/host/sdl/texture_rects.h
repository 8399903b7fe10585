// The parts of the window's frame (0x00RRGGBB pixels) that go to the
// window's texture on a present.
#pragma once

#include <SDL_rect.h>

#include <span>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/graphics/pixel_view.h"

namespace mp {

// Each rectangle of `rects` clipped to the frame and to `target` (the
// texture, which may be of another size while a resize is under way), in
// order, empty ones left out.
std::vector<SDL_Rect> ClipToFrame(const PixelView& frame, TSize target,
                                  std::span<const TRect> rects);

}  // namespace mp
