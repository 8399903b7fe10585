#include "tools/replay/text_quote.h"

#include "platform/graphics/utf8.h"
#include "platform/script/script_words.h"

namespace mp::replay {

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
      script::AppendHexEscape(out, byte);  // control characters and bytes that are no UTF-8
      ++i;
    }
  }
  out += '"';
  return out;
}

}  // namespace mp::replay
