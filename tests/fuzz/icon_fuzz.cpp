// The icon decoder on any bytes: either an image whose size fits an icon
// directory and whose pixel count matches it, or an IconFormatError that says
// what is wrong.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/resources/ico_decoder.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mp::fuzz::Require;
  try {
    const mp::IconImage image = mp::DecodeIcon(mp::ResourceBytes(data, size));
    Require(image.width >= 1 && image.width <= 256 && image.height >= 1 && image.height <= 256,
            "an icon image is 1 to 256 pixels a side");
    Require(image.argb.size() ==
                static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height),
            "an icon image holds a pixel for each place");
  } catch (const mp::IconFormatError& error) {
    Require(std::string_view(error.what()).starts_with("icon: "), "an icon error says so");
  }
  return 0;
}
