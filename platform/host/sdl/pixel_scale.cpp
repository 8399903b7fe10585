/*
 * Converts between logical units and buffer pixels with one factor per axis, pixels divided by
 * units. Positions round down and sizes round up.
 */
#include "platform/host/sdl/pixel_scale.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace mp {

namespace {

constexpr int kPixelsPerInchAtScale1 = 96;
// Beyond any output's scale; keeps every product below in range.
constexpr double kLargestScale = 16;

// Never gives 0, so the divisions by the scale below are sound. 427 units and 854 pixels give 2.
double AxisScale(int logical, int pixels) {
  if (logical <= 0 || pixels <= 0) return 1;
  return std::clamp(static_cast<double>(pixels) / logical, 1.0 / kLargestScale, kLargestScale);
}

// Converting a double outside int's range would be undefined behaviour.
int ClampToInt(double v) {
  return static_cast<int>(
      std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

PixelScale PixelScale::Of(TSize logical, TSize pixels) {
  PixelScale s;
  s.m_x = AxisScale(logical.Width, pixels.Width);
  s.m_y = AxisScale(logical.Height, pixels.Height);
  return s;
}

TPoint PixelScale::ToPixels(TPoint logical) const {
  return {ClampToInt(std::floor(logical.X * m_x)), ClampToInt(std::floor(logical.Y * m_y))};
}

// Converts edges, not the width, so rectangles that touch still touch: at scale 1.5, 0 to 3 and 3
// to 6 become 0 to 4 and 4 to 9.
TRect PixelScale::ToPixels(const TRect& logical) const {
  const TPoint topLeft = ToPixels(TPoint{logical.Left, logical.Top});
  const TPoint bottomRight = ToPixels(TPoint{logical.Right, logical.Bottom});
  return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

TPoint PixelScale::ToLogical(TPoint pixel) const {
  // Floor, not truncation: pixel -1 at scale 2 belongs to unit -1, not 0.
  return {ClampToInt(std::floor(pixel.X / m_x)), ClampToInt(std::floor(pixel.Y / m_y))};
}

TSize PixelScale::ToLogical(TSize pixels) const {
  // A rounding error of the division adds no unit: 854 pixels at scale 2
  // are 427 units, never 428.
  constexpr double kSlack = 1e-9;
  return {ClampToInt(std::ceil(pixels.Width / m_x - kSlack)),
          ClampToInt(std::ceil(pixels.Height / m_y - kSlack))};
}

int PixelScale::PixelsPerInch() const {
  // The larger axis decides: scales 1 and 1.25 give 120.
  return ClampToInt(std::round(kPixelsPerInchAtScale1 * std::max(m_x, m_y)));
}

}  // namespace mp
