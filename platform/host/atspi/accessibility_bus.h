// Where the desktop's accessibility bus is, asked only when the desktop has
// accessibility on: AT_SPI_BUS_ADDRESS where it is set, otherwise the session
// bus's accessibility service, when it runs and says that accessibility (or
// a screen reader) is enabled. Nothing is started to find out.
#pragma once

#include <optional>
#include <string>

namespace mp {

[[nodiscard]] std::optional<std::string> AccessibilityBusAddress();

}  // namespace mp
