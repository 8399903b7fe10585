// The key names of replay scripts ("Home", "F5", "A", "7", "shift") and
// key combinations with modifiers ("ctrl+shift+Home").
#pragma once

#include <optional>
#include <string_view>

#include "platform/script/script_words.h"
#include "platform/ui/input.h"

namespace mp::replay {

struct KeyCombo {
  Key key = Key::None;
  unsigned mods = 0;  // KeyMod bits held with it
};

using script::KeyFromName;
// "[MOD+]...NAME"; throws ScriptError for an unknown or repeated part.
KeyCombo ParseKeyCombo(std::string_view word);

}  // namespace mp::replay
