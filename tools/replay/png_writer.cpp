/*
 * Repacks the pixels row by row into tightly packed red, green and blue bytes and hands them to
 * the PNG encoder, turning its error text into a ScriptError.
 */
#include "tools/replay/png_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/png_file.h"
#include "tools/replay/script_error.h"

namespace mp::replay {

void WritePng(const std::string& path, const PixelView& pixels) {
  std::vector<std::uint8_t> rgb;
  // Negative sizes count as 0, since casting them to size_t would ask for a huge buffer. A 4 by 2
  // view reserves 24 bytes.
  rgb.reserve(static_cast<std::size_t>(std::max(pixels.width, 0)) *
              static_cast<std::size_t>(std::max(pixels.height, 0)) * 3);
  for (int y = 0; y < pixels.height; ++y) {
    const Pixel* row = pixels.Row(y);
    for (int x = 0; x < pixels.width; ++x) {
      const Pixel p = row[x];  // 0x00RRGGBB
      rgb.push_back(static_cast<std::uint8_t>((p >> 16U) & 0xFFU));
      rgb.push_back(static_cast<std::uint8_t>((p >> 8U) & 0xFFU));
      rgb.push_back(static_cast<std::uint8_t>(p & 0xFFU));
    }
  }
  const std::string failure =
      WritePngFile(path, pixels.width, pixels.height, PngChannels::Rgb, rgb);
  // An empty text means success.
  if (!failure.empty()) throw ScriptError("cannot write '" + path + "': " + failure);
}

}  // namespace mp::replay
