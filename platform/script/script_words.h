// The words a replay script and a recording share: the names of keys, the
// character a key types on the US keyboard the scripts assume, and how a
// TEXT is written with its escapes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/host/input.h"

namespace mp::script {

// The key a name stands for; "shift", "ctrl" and "alt" name the modifier keys.
std::optional<Key> KeyFromName(std::string_view name);
// The script's name of a key, or nothing for a key scripts cannot press.
std::optional<std::string> NameOfKey(Key key);

// The character a key types on a US keyboard with or without shift, or 0.
char32_t UsKeyboardChar(Key key, bool shift);

// TEXT as a script line carries it: the escapes \n \r \t \\ and \xNN for the
// other control bytes, and \s for a leading or trailing space.
std::string EscapeText(std::string_view text);
// Appends \xNN, upper-case hex, for one byte.
void AppendHexEscape(std::string& out, unsigned char byte);

}  // namespace mp::script
