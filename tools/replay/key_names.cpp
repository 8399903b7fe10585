/*
 * Cuts the word at each plus sign from left to right: a part before the last must name a modifier
 * and adds its bit to the mask, and the last part names the key itself.
 */
#include "tools/replay/key_names.h"

#include <string>

#include "tools/replay/script_error.h"

namespace mp::replay {

KeyCombo ParseKeyCombo(std::string_view word) {
  const std::string whole(word);
  KeyCombo combo;
  for (;;) {
    const std::size_t plus = word.find('+');
    const std::string_view part = word.substr(0, plus);
    if (part.empty()) throw ScriptError("empty key name in '" + whole + "'");
    const std::optional<Key> key = KeyFromName(part);
    if (plus == std::string_view::npos) {
      if (!key) throw ScriptError("unknown key '" + std::string(part) + "'");
      combo.key = *key;
      return combo;
    }
    const unsigned bit = key ? ModifierBit(*key) : 0U;
    if (bit == 0) {
      throw ScriptError("unknown modifier '" + std::string(part) +
                        "' (expected shift, ctrl or alt)");
    }
    if ((combo.mods & bit) != 0) {
      throw ScriptError("modifier '" + std::string(part) + "' given twice");
    }
    combo.mods |= bit;
    // Drops the part with its plus, so "ctrl+" leaves an empty word, which the next pass refuses.
    word.remove_prefix(plus + 1);
  }
}

}  // namespace mp::replay
