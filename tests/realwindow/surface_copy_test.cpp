// Presenting copies the frame's dirty rectangles into the window surface,
// whatever pixel format the X server's visual gives it.
#include "platform/host/sdl/surface_copy.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace mp {
namespace {

// A 4 x 3 frame whose pixels all differ.
struct Frame {
  std::vector<Pixel> pixels;
  PixelView view;
  Frame() : pixels(12) {
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = static_cast<Pixel>(0x102030 + 0x010203 * i);
    }
    view = {pixels.data(), 4, 3, 4};
  }
};

TEST(SurfaceCopy, EveryWindowFormatShowsTheSameColours) {
  const std::array formats{SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGR888,
                           SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_RGB565};
  const Frame frame;
  for (const Uint32 format : formats) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, format);
    ASSERT_NE(surface, nullptr) << SDL_GetPixelFormatName(format);
    SDL_FillRect(surface, nullptr, 0);
    const TRect dirty[] = {{1, 1, 3, 3}};
    const auto copied = CopyToSurface(frame.view, *surface, dirty);
    ASSERT_EQ(copied.size(), 1U);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface->pitch;
        Uint32 value = 0;
        std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        Uint8 a = 0;
        SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
        const bool inside = x >= 1 && x < 3 && y >= 1;
        const Pixel want =
            inside ? frame.pixels[static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(x)]
                   : 0;
        const Pixel got = (Pixel{r} << 16U) | (Pixel{g} << 8U) | b;
        if (format == SDL_PIXELFORMAT_RGB565) {
          // Five and six bits a channel: compare what the format keeps.
          EXPECT_EQ(got & 0xF8FCF8U, want & 0xF8FCF8U) << x << "," << y;
        } else {
          EXPECT_EQ(got, want) << SDL_GetPixelFormatName(format) << " " << x << "," << y;
        }
        if (inside && SDL_ISPIXELFORMAT_ALPHA(format)) {
          EXPECT_EQ(a, 255) << "opaque";
        }
      }
    }
    SDL_FreeSurface(surface);
  }
}

TEST(SurfaceCopy, RectanglesAreClippedToFrameAndSurface) {
  const Frame frame;
  // The surface is larger than the frame one way and smaller the other
  // (the window was resized and the frame has not caught up yet).
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 6, 2, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(surface, nullptr);
  const TRect dirty[] = {{-5, -5, 100, 100}, {2, 2, 3, 3}, {3, 0, 3, 2}};
  const auto copied = CopyToSurface(frame.view, *surface, dirty);
  ASSERT_EQ(copied.size(), 1U);
  EXPECT_EQ(copied[0].x, 0);
  EXPECT_EQ(copied[0].y, 0);
  EXPECT_EQ(copied[0].w, 4);
  EXPECT_EQ(copied[0].h, 2);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace mp
