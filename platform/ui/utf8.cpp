/*
 * Converts between UTF-8 bytes and code points. Decoding reads a length from the lead byte,
 * gathers six bits from each continuation byte and then checks the value; encoding picks the
 * length from the value.
 */
#include "platform/ui/utf8.h"

namespace mp {

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
      len = 1;
      cp = b0;
    } else if ((b0 & 0xE0U) == 0xC0U) {
      len = 2;
      cp = b0 & 0x1FU;
    } else if ((b0 & 0xF0U) == 0xE0U) {
      len = 3;
      cp = b0 & 0x0FU;
    } else if ((b0 & 0xF8U) == 0xF0U) {
      len = 4;
      cp = b0 & 0x07U;
    }
    // A length of 0 means the byte cannot start a sequence. The bounds test comes first, so the
    // loop never reads past the end.
    bool ok = len > 0 && i + static_cast<std::size_t>(len) <= text.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0U) != 0x80U) {
        ok = false;
      } else {
        cp = (cp << 6U) | (b & 0x3FU);
      }
    }
    // Overlong forms, surrogates and values past U+10FFFF are invalid too.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes C0 80 would decode to 0, below the two-byte minimum of 0x80, and are refused.
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out.push_back(cp);
      i += static_cast<std::size_t>(len);
    } else {
      out.push_back(0xFFFD);
      // Skips only one byte, so that valid text right after a broken sequence survives: E2 82 41
      // gives U+FFFD twice, then A.
      ++i;
    }
  }
  return out;
}

std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0U | (ch >> 6U));
    out += static_cast<char>(0x80U | (ch & 0x3FU));
  } else if (ch < 0x10000) {
    // U+20AC, for one, becomes E2 82 AC.
    out += static_cast<char>(0xE0U | (ch >> 12U));
    out += static_cast<char>(0x80U | ((ch >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (ch & 0x3FU));
  } else {
    out += static_cast<char>(0xF0U | (ch >> 18U));
    out += static_cast<char>(0x80U | ((ch >> 12U) & 0x3FU));
    out += static_cast<char>(0x80U | ((ch >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (ch & 0x3FU));
  }
  return out;
}

std::string EncodeUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t ch : text) out += EncodeUtf8(ch);
  return out;
}

}  // namespace mp
