// Decodes an icon file (the ICO format): its directory, then one image stored
// as a device-independent bitmap of 1, 4, 8, 24 or 32 bits per pixel with its
// palette and its transparency (AND) mask. Every offset and size is checked
// against the data, so a truncated or hostile file is an error, not a crash.
#pragma once

#include <stdexcept>

#include "platform/graphics/icon_image.h"
#include "platform/resources/resources.h"

namespace mp {

class IconFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The icon's 32 x 32 image (the one with the most bits per pixel when there
// are several), else its largest. Pixels the mask leaves out are 0 (clear).
// Throws IconFormatError saying what is wrong and where.
[[nodiscard]] IconImage DecodeIcon(ResourceBytes ico);

}  // namespace mp
