// Writes pixels as a PNG file: 8-bit RGB, no alpha.
#pragma once

#include <string>

#include "platform/graphics/pixel_view.h"

namespace mp::replay {

// Throws ScriptError naming the file when it cannot be written (or the view
// is empty, which no PNG can hold).
void WritePng(const std::string& path, const PixelView& pixels);

}  // namespace mp::replay
