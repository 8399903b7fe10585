#include "tools/replay/text_quote.h"

#include "platform/graphics/utf8.h"

namespace mp::replay {

namespace {

void AppendHex(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4U];
  out += kDigits[byte & 0xFU];
}

}  // namespace

std::string QuoteText(std::string_view text) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
      ++i;
    } else if (const Utf8Step step = DecodeUtf8At(text, i);
               step.length > 1 || (byte >= 0x20 && byte < 0x7F)) {
      out.append(text.substr(i, step.length));  // printable text prints as it is
      i += step.length;
    } else {
      AppendHex(out, byte);  // control characters and bytes that are no UTF-8
      ++i;
    }
  }
  out += '"';
  return out;
}

}  // namespace mp::replay
