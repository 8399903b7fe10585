// An SDL key event as X would have reported it, for assistive technology
// listening to the keyboard: the X keysym, keycode and modifier mask.
// - Letters, digits and signs are the keysym of the key at the level Shift
//   picks; other keys come from a table.
// - The keycode is 0 (Wayland gives no X keycode) and Shift gives the
//   upper-case letter only.
// - As in X, a modifier key's own bit is not yet held when it goes down and
//   still held when it comes up.
#pragma once

#include <SDL_events.h>

#include "platform/host/atspi/keystroke_listeners.h"

namespace mp {

[[nodiscard]] KeyStroke KeyStrokeFromSdl(const SDL_KeyboardEvent& event);

// X's modifier mask for SDL's modifier state.
[[nodiscard]] std::uint32_t XModifiersFromSdl(Uint16 mod);

}  // namespace mp
