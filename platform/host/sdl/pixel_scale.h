// The window's buffer pixels against SDL's logical units. On a Wayland
// output of scale 2 a window of 427 × 301 units has a buffer of 854 × 602
// pixels; the program lays out, draws and takes the pointer in those
// pixels, as it does on a screen of 192 pixels per inch.
#pragma once

#include "platform/graphics/geometry.h"

namespace mp {

class PixelScale {
 public:
  PixelScale() = default;
  // The scale that turns a window of `logical` units into `pixels`; 1 on
  // an axis where either is not positive.
  static PixelScale Of(TSize logical, TSize pixels);

  [[nodiscard]] double X() const { return m_x; }
  [[nodiscard]] double Y() const { return m_y; }
  // The pixel at the top-left of a logical position: SDL hands positions
  // as whole units, so at scale 2 the pointer moves two pixels at a time.
  [[nodiscard]] TPoint ToPixels(TPoint logical) const;
  [[nodiscard]] TRect ToPixels(const TRect& logical) const;
  // The logical unit that holds a pixel.
  [[nodiscard]] TPoint ToLogical(TPoint pixel) const;
  // The logical size that holds at least `pixels`, rounded up to whole
  // units so nothing the layout expects is cut off.
  [[nodiscard]] TSize ToLogical(TSize pixels) const;
  // The screen's pixels per inch at this scale, 96 at scale 1.
  [[nodiscard]] int PixelsPerInch() const;

 private:
  double m_x = 1;
  double m_y = 1;
};

}  // namespace mp
