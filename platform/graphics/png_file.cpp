/*
 * Checks the image's size and buffer, then hands the pixels to libpng's simplified write API and
 * returns its message on failure.
 */
#include "platform/graphics/png_file.h"

#include <png.h>

#include <cstddef>
#include <cstring>

namespace mp {

std::string WritePngFile(const std::string& path, int width, int height, PngChannels channels,
                         std::span<const std::uint8_t> pixels) {
  if (width <= 0 || height <= 0) return "the image is empty";
  // The enum's values are bytes per pixel, so 100 RGBA pixels make a row of 400 bytes, with no
  // padding between rows.
  const auto stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  if (pixels.size() < stride * static_cast<std::size_t>(height)) return "too few pixels";
  png_image image;
  // libpng expects the fields not set below to be zero.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == PngChannels::Rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(),
                              static_cast<png_int_32>(stride), nullptr) == 0) {
    // The message lives inside the image struct, so it is copied out to be returned.
    std::string reason = image.message;
    png_image_free(&image);
    return reason.empty() ? "cannot write the file" : reason;
  }
  return {};
}

}  // namespace mp
