/*
 * Cuts wanted rectangles down to the area the frame shares with its destination, and for a surface
 * also moves the pixels there, converting them where the formats differ. Neither function keeps
 * state; an empty result means that nothing overlapped, the frame had no pixels or the surface
 * could not be accessed.
 */
#include "platform/host/sdl/surface_copy.h"

#include <cstring>

namespace mp {

std::vector<SDL_Rect> ClipToFrame(const PixelView& frame, TSize target,
                                  std::span<const TRect> rects) {
  std::vector<SDL_Rect> clipped;
  // A 100x80 frame and a 90x90 target share 90x80, so a rectangle spanning 80 to 120 across keeps
  // 80 to 90.
  const TRect bounds = frame.Bounds().Intersect({0, 0, target.Width, target.Height});
  if (bounds.IsEmpty() || frame.pixels == nullptr) return clipped;
  for (const TRect& wanted : rects) {
    const TRect r = wanted.Intersect(bounds);
    if (!r.IsEmpty()) clipped.push_back({r.Left, r.Top, r.Width(), r.Height()});
  }
  return clipped;
}

std::vector<SDL_Rect> CopyToSurface(const PixelView& frame, SDL_Surface& surface,
                                    std::span<const TRect> rects) {
  std::vector<SDL_Rect> copied;
  const TRect bounds = frame.Bounds().Intersect({0, 0, surface.w, surface.h});
  if (bounds.IsEmpty() || frame.pixels == nullptr) return copied;
  // Such a surface has valid pixels only while locked, so they are looked at after locking, and
  // each return from there on unlocks first.
  const bool mustLock = SDL_MUSTLOCK(&surface);
  if (mustLock && SDL_LockSurface(&surface) != 0) return copied;
  if (surface.pixels == nullptr) {
    if (mustLock) SDL_UnlockSurface(&surface);
    return copied;
  }
  // The frame's pixels are 0x00RRGGBB: SDL's RGB888, whose top byte is unused.
  const Uint32 format = surface.format->format;
  auto* base = static_cast<unsigned char*>(surface.pixels);
  const int bytesPerPixel = surface.format->BytesPerPixel;
  // The frame's stride counts pixels, SDL's pitch bytes.
  const int srcPitch = frame.stride * static_cast<int>(sizeof(Pixel));
  for (const TRect& wanted : rects) {
    const TRect r = wanted.Intersect(bounds);
    if (r.IsEmpty()) continue;
    unsigned char* dst = base + static_cast<std::ptrdiff_t>(r.Top) * surface.pitch +
                         static_cast<std::ptrdiff_t>(r.Left) * bytesPerPixel;
    const Pixel* src = frame.Row(r.Top) + r.Left;
    if (format == SDL_PIXELFORMAT_RGB888) {
      const auto rowBytes = static_cast<std::size_t>(r.Width()) * sizeof(Pixel);
      // Row by row, since either side's rows may be longer than the rectangle is wide.
      for (int y = 0; y < r.Height(); ++y) {
        std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * surface.pitch,
                    src + static_cast<std::ptrdiff_t>(y) * frame.stride, rowBytes);
      }
    } else {
      SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_RGB888, src, srcPitch, format, dst,
                        surface.pitch);
    }
    copied.push_back({r.Left, r.Top, r.Width(), r.Height()});
  }
  if (mustLock) SDL_UnlockSurface(&surface);
  return copied;
}

}  // namespace mp
