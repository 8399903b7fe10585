// The names X gives the keys that type nothing ("Return", "KP_Enter",
// "Insert", "Shift_L"): a key event tells assistive technology the key by
// its name where it has no text, and screen readers match their commands
// on those names.
#pragma once

#include <cstdint>
#include <string>

namespace mp {

// The key's X name; for a key of a character, that character in UTF-8;
// empty for a keysym this table does not hold.
[[nodiscard]] std::string KeysymName(std::uint32_t keysym);

}  // namespace mp
