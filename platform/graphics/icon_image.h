// A decoded icon: 32-bit 0xAARRGGBB pixels, rows top down.
#pragma once

#include <cstdint>
#include <vector>

namespace mp {

struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

}  // namespace mp
