// Where the floors' windows stand: the program's client area under an X
// server with no window manager (its designed place less the default frame),
// and the colour of its background.
#pragma once

#include <cstdint>

namespace floor_window {

constexpr int kLeft = 200;
constexpr int kTop = 171;
constexpr int kWidth = 854;
constexpr int kHeight = 601;
constexpr std::uint8_t kFaceGrey = 240;

}  // namespace floor_window
