// Writes pixels as a PNG file: 8 bits a channel, RGB or RGBA, rows top down.
// The program's tools use it for screenshots and the desktop's icons.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace mp {

enum class PngChannels { Rgb = 3, Rgba = 4 };

// `pixels` holds width * height * channels bytes. Returns "" when the file
// was written, else why not (an empty image is refused: no PNG holds one).
[[nodiscard]] std::string WritePngFile(const std::string& path, int width, int height,
                                       PngChannels channels, std::span<const std::uint8_t> pixels);

}  // namespace mp
