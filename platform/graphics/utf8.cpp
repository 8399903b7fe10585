/*
 * Converts between UTF-8 bytes and code points. Decoding reads the lead byte, folds in the
 * continuation bytes, then checks the finished value; the whole-text decoder repeats this through
 * ForEachCodePoint, which advances by the returned length. Both encoders share one appending
 * helper that picks the sequence length from the value's range.
 */
#include "platform/graphics/utf8.h"

#include <cstdint>

namespace mp {

namespace {

struct LeadByte {
  std::size_t length = 0;  // 0: not a lead byte
  char32_t bits = 0;       // the value bits the lead byte carries
  char32_t minimum = 0;    // the smallest value this length may encode
};

// Only the prefix bits are tested, so C0, C1 and F5 to F7 pass here and fail the value checks in
// DecodeUtf8At at the latest.
constexpr LeadByte ReadLead(std::uint8_t byte) {
  if ((byte & 0xE0U) == 0xC0U) return {2, byte & 0x1FU, 0x80};
  if ((byte & 0xF0U) == 0xE0U) return {3, byte & 0x0FU, 0x800};
  if ((byte & 0xF8U) == 0xF0U) return {4, byte & 0x07U, 0x10000};
  return {};
}

constexpr bool IsContinuation(std::uint8_t byte) {
  return (byte & 0xC0U) == 0x80U;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0U | (ch >> 6U));
    out += static_cast<char>(0x80U | (ch & 0x3FU));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0U | (ch >> 12U));
    out += static_cast<char>(0x80U | ((ch >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (ch & 0x3FU));
  } else {
    out += static_cast<char>(0xF0U | (ch >> 18U));
    out += static_cast<char>(0x80U | ((ch >> 12U) & 0x3FU));
    out += static_cast<char>(0x80U | ((ch >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (ch & 0x3FU));
  }
}

}  // namespace

Utf8Step DecodeUtf8At(std::string_view text, std::size_t pos) {
  const auto first = static_cast<std::uint8_t>(text[pos]);
  if (first < 0x80U) return {first, 1};

  const LeadByte lead = ReadLead(first);
  // Since pos is below text.size(), the subtraction cannot wrap; the test keeps text[pos + i] in
  // bounds.
  if (lead.length == 0 || text.size() - pos < lead.length) return {kReplacementCharacter, 1};
  char32_t code = lead.bits;
  for (std::size_t i = 1; i < lead.length; ++i) {
    const auto byte = static_cast<std::uint8_t>(text[pos + i]);
    // Taking one byte, not i, lets the next step start at this byte if it begins a valid sequence.
    if (!IsContinuation(byte)) return {kReplacementCharacter, 1};
    // For E2 82 AC, code goes 0x2, 0x82, 0x20AC.
    code = (code << 6U) | (byte & 0x3FU);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (code < lead.minimum || code > 0x10FFFF || surrogate) return {kReplacementCharacter, 1};
  return {code, lead.length};
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  // Each code point takes at least one byte, so push_back never outgrows this.
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t code) { out.push_back(code); });
  return out;
}

std::string EncodeUtf8(char32_t ch) {
  std::string out;
  AppendUtf8(out, ch);
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t ch : text) AppendUtf8(out, ch);
  return out;
}

}  // namespace mp
