#include "tools/replay/key_names.h"

#include <array>
#include <string>

#include "tools/replay/script_error.h"

namespace mp::replay {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr std::array<NamedKey, 18> kNamedKeys{{
    {"Tab", Key::Tab},
    {"Enter", Key::Enter},
    {"Escape", Key::Escape},
    {"Space", Key::Space},
    {"Backspace", Key::Backspace},
    {"Delete", Key::Delete},
    {"Insert", Key::Insert},
    {"Home", Key::Home},
    {"End", Key::End},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"shift", Key::Shift},
    {"ctrl", Key::Ctrl},
    {"alt", Key::Alt},
}};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) return k.key;
  }
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
    return KeyFromCode(KeyCode(Key::A) + (name[0] - 'A'));
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    return KeyFromCode(KeyCode(Key::D0) + (name[0] - '0'));
  }
  // F1 ... F12
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
    int n = name[1] - '0';
    if (name.size() == 3) {
      if (n != 1 || name[2] < '0' || name[2] > '2') return std::nullopt;
      n = 10 + (name[2] - '0');
    }
    return KeyFromCode(KeyCode(Key::F1) + n - 1);
  }
  return std::nullopt;
}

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
    word.remove_prefix(plus + 1);
  }
}

}  // namespace mp::replay
