// A present uploads the frame's dirty rectangles to the window's texture,
// clipped to both.
#include "platform/host/sdl/texture_rects.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace mp {
namespace {

TEST(TextureRects, AreClippedToFrameAndTexture) {
  std::vector<Pixel> pixels(12);
  const PixelView frame{pixels.data(), 4, 3, 4};
  struct Case {
    TSize texture;
    std::vector<TRect> dirty;
    std::vector<TRect> clipped;  // as left, top, right, bottom
  };
  const Case cases[] = {
      // The texture is larger than the frame one way and smaller the other
      // (the window was resized and the frame has not caught up yet).
      {{6, 2}, {{-5, -5, 100, 100}, {2, 2, 3, 3}, {3, 0, 3, 2}}, {{0, 0, 4, 2}}},
      {{4, 3}, {{1, 1, 3, 3}, {3, 2, 9, 9}}, {{1, 1, 3, 3}, {3, 2, 4, 3}}},
      // No texture yet, or a frame of nothing.
      {{0, 0}, {{0, 0, 4, 3}}, {}},
      {{4, 3}, {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}}, {{0, 0, 4, 3}}},
  };
  for (const Case& c : cases) {
    const std::vector<SDL_Rect> got = ClipToFrame(frame, c.texture, c.dirty);
    ASSERT_EQ(got.size(), c.clipped.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const TRect r = TRect::FromSize(got[i].x, got[i].y, got[i].w, got[i].h);
      EXPECT_EQ(r.Left, c.clipped[i].Left);
      EXPECT_EQ(r.Top, c.clipped[i].Top);
      EXPECT_EQ(r.Right, c.clipped[i].Right);
      EXPECT_EQ(r.Bottom, c.clipped[i].Bottom);
    }
  }
  const PixelView none{nullptr, 4, 3, 4};
  const TRect all[] = {{0, 0, 4, 3}};
  EXPECT_TRUE(ClipToFrame(none, {4, 3}, all).empty());
}

}  // namespace
}  // namespace mp
