/*
 * Translates between keys and their script names, tells which character a key types, and escapes
 * text so that it fits on one script line. Both name lookups try one shared table first, then work
 * out letters, digits and function keys from the key codes, so a name found one way leads back the
 * other way. Nothing here keeps state between calls.
 */
#include "platform/script/script_words.h"

#include <array>

namespace mp::script {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

// Searched in both directions, with names matched case and all. A count above the number of rows
// would add rows with an empty name, which an empty input would match.
constexpr std::array<NamedKey, 19> kNamedKeys{{
    {"Tab", Key::Tab},       {"Enter", Key::Enter},         {"Escape", Key::Escape},
    {"Space", Key::Space},   {"Backspace", Key::Backspace}, {"Delete", Key::Delete},
    {"Insert", Key::Insert}, {"Home", Key::Home},           {"End", Key::End},
    {"Left", Key::Left},     {"Right", Key::Right},         {"Up", Key::Up},
    {"Down", Key::Down},     {"PageUp", Key::PageUp},       {"PageDown", Key::PageDown},
    {"Menu", Key::Apps},     {"shift", Key::Shift},         {"ctrl", Key::Ctrl},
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
      // Two digits are only 10 to 12: "F12" gives 10 + 2 = 12, while "F13" and "F20" name no key.
      if (n != 1 || name[2] < '0' || name[2] > '2') return std::nullopt;
      n = 10 + (name[2] - '0');
    }
    return KeyFromCode(KeyCode(Key::F1) + n - 1);
  }
  return std::nullopt;
}

std::optional<std::string> NameOfKey(Key key) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.key == key) return std::string(k.name);
  }
  // The key code itself becomes the character, so letter and digit codes must equal their ASCII
  // values.
  if (IsLetterKey(key) || IsDigitKey(key)) return std::string(1, static_cast<char>(KeyCode(key)));
  if (key >= Key::F1 && key <= Key::F12) {
    std::string name = "F";  // appended: GCC's -O3 misreads "F" + std::string
    name += std::to_string(KeyCode(key) - KeyCode(Key::F1) + 1);
    return name;
  }
  return std::nullopt;
}

char32_t UsKeyboardChar(Key key, bool shift) {
  if (IsLetterKey(key)) {
    return static_cast<char32_t>((shift ? 'A' : 'a') + (KeyCode(key) - KeyCode(Key::A)));
  }
  if (IsDigitKey(key)) {
    // Indexed by the digit: shift with 2 gives '@', with 0 gives ')'.
    static constexpr char kShifted[] = ")!@#$%^&*(";
    const int d = KeyCode(key) - KeyCode(Key::D0);
    return shift ? static_cast<char32_t>(kShifted[d]) : static_cast<char32_t>('0' + d);
  }
  if (key == Key::Space) return U' ';
  return 0;
}

void AppendHexEscape(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4U];
  out += kDigits[byte & 0xFU];
}

std::string EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    switch (byte) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      // Doubled so that a backslash followed by n in the text stays distinct from an escaped
      // newline.
      case '\\': out += "\\\\"; break;
      case ' ':
        // The line's single separating space goes before TEXT; a space at
        // either end of it would be lost to an editor or a careless eye.
        out += (i == 0 || i + 1 == text.size()) ? "\\s" : " ";
        break;
      default:
        // Bytes from 0x80 up are not escaped, so UTF-8 sequences pass through whole.
        if (byte < 0x20U || byte == 0x7FU) {
          AppendHexEscape(out, byte);
        } else {
          out += static_cast<char>(byte);
        }
    }
  }
  return out;
}

}  // namespace mp::script
