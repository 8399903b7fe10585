// The frame a window manager adds around the client area, and how the
// designed outer rectangle (frame included) becomes the client's place.
#pragma once

#include "platform/graphics/geometry.h"
#include "platform/host/host.h"

namespace mp {

// Used where the window manager reports no frame (as under a bare X server,
// where every side reads 0): left, top incl. the caption, right, bottom.
inline constexpr FrameExtents kDefaultFrame{8, 31, 8, 8};

constexpr FrameExtents FrameOrDefault(const FrameExtents& reported) {
  const bool none =
      reported.left <= 0 && reported.top <= 0 && reported.right <= 0 && reported.bottom <= 0;
  return none ? kDefaultFrame : reported;
}

namespace frame_detail {
// Window coordinates stay well inside int, whatever a definition stores.
constexpr int kCoordLimit = 1 << 24;
constexpr int Clamp(long long v, int lo, int hi) {
  return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}
}  // namespace frame_detail

// The client rectangle inside `outer`; at least 1 x 1, as a window of no
// size cannot be made.
constexpr TRect ClientInOuter(const TRect& outer, const FrameExtents& frame) {
  using frame_detail::Clamp;
  using frame_detail::kCoordLimit;
  const int left =
      Clamp(static_cast<long long>(outer.Left) + frame.left, -kCoordLimit, kCoordLimit);
  const int top = Clamp(static_cast<long long>(outer.Top) + frame.top, -kCoordLimit, kCoordLimit);
  const int width = Clamp(
      static_cast<long long>(outer.Right) - outer.Left - frame.left - frame.right, 1, kCoordLimit);
  const int height = Clamp(
      static_cast<long long>(outer.Bottom) - outer.Top - frame.top - frame.bottom, 1, kCoordLimit);
  return {left, top, left + width, top + height};
}

constexpr TRect OuterAroundClient(const TRect& client, const FrameExtents& frame) {
  return {client.Left - frame.left, client.Top - frame.top, client.Right + frame.right,
          client.Bottom + frame.bottom};
}

}  // namespace mp
