#include "tools/replay/png_writer.h"

#include <png.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "tools/replay/script_error.h"

namespace mp::replay {

void WritePng(const std::string& path, const PixelView& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) {
    throw ScriptError("cannot write '" + path + "': the image is empty");
  }
  const auto width = static_cast<std::size_t>(pixels.width);
  std::vector<png_byte> rgb(width * static_cast<std::size_t>(pixels.height) * 3);
  std::size_t o = 0;
  for (int y = 0; y < pixels.height; ++y) {
    const Pixel* row = pixels.Row(y);
    for (std::size_t x = 0; x < width; ++x) {
      const Pixel p = row[x];  // 0x00RRGGBB
      rgb[o++] = static_cast<png_byte>((p >> 16U) & 0xFFU);
      rgb[o++] = static_cast<png_byte>((p >> 8U) & 0xFFU);
      rgb[o++] = static_cast<png_byte>(p & 0xFFU);
    }
  }

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width);
  image.height = static_cast<png_uint_32>(pixels.height);
  image.format = PNG_FORMAT_RGB;
  const auto stride = static_cast<png_int_32>(width * 3);
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), stride, nullptr) == 0) {
    const std::string reason = image.message;
    png_image_free(&image);
    throw ScriptError("cannot write '" + path + "': " + reason);
  }
}

}  // namespace mp::replay
