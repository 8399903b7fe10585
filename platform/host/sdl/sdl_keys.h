// SDL's key codes become the platform's Key (the virtual-key numbering)
// here and go no further.
#pragma once

#include <SDL_keyboard.h>

#include "platform/host/input.h"

namespace mp {

// The platform key for an SDL key press; Key::None for keys the platform
// has no code for. Letters and digits follow the keyboard layout where it
// has Latin letters, and the key's place on the keyboard where it has not.
Key KeyFromSdl(const SDL_Keysym& keysym);

// KeyMod bits for SDL's modifier state.
unsigned ModsFromSdl(Uint16 mod);

// The KeyMod bits that make a key press a command instead of typing: Ctrl
// and the left Alt. The right Alt is left out, since it is AltGr on many
// layouts and types characters.
unsigned ChordModsFromSdl(Uint16 mod);

}  // namespace mp
