// Copying parts of the window's frame (0x00RRGGBB pixels) into an SDL
// surface of whatever pixel format it has, and the rectangles the window's
// texture takes of it.
#pragma once

#include <SDL_surface.h>

#include <span>
#include <vector>

#include "platform/graphics/pixel_view.h"

namespace mp {

// Each rectangle of `rects` clipped to the frame and to `target`, in order,
// empty ones left out.
std::vector<SDL_Rect> ClipToFrame(const PixelView& frame, TSize target,
                                  std::span<const TRect> rects);

// Copies each rectangle of `frame`, clipped to the frame and the surface,
// to the same place in `surface`; returns the clipped rectangles, in order,
// empty ones left out.
std::vector<SDL_Rect> CopyToSurface(const PixelView& frame, SDL_Surface& surface,
                                    std::span<const TRect> rects);

}  // namespace mp
