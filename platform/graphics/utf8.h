// UTF-8, decoded one code point at a time the way text is measured, drawn
// and edited: a byte that does not start a valid sequence is a code point of
// its own (U+FFFD).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mp {

// Stands in for a byte that is not valid UTF-8.
constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Step {
  char32_t code = 0;
  std::size_t length = 1;  // bytes taken, at least 1
};

// Decodes the code point starting at `pos` (< text.size()). Overlong forms,
// surrogates, values above U+10FFFF and cut-off sequences are invalid: the
// first byte then decodes as kReplacementCharacter and takes one byte.
[[nodiscard]] Utf8Step DecodeUtf8At(std::string_view text, std::size_t pos);

// Calls f(code) for every code point of `text`, in order.
template <typename F>
void ForEachCodePoint(std::string_view text, F&& f) {
  for (std::size_t pos = 0; pos < text.size();) {
    // ASCII, most of any text, needs no decoding.
    if (const auto byte = static_cast<unsigned char>(text[pos]); byte < 0x80) {
      f(static_cast<char32_t>(byte));
      ++pos;
      continue;
    }
    const Utf8Step step = DecodeUtf8At(text, pos);
    f(step.code);
    pos += step.length;
  }
}

// Every code point of `text`, invalid bytes as kReplacementCharacter.
[[nodiscard]] std::vector<char32_t> DecodeUtf8(std::string_view text);
[[nodiscard]] std::string EncodeUtf8(char32_t ch);
[[nodiscard]] std::string EncodeUtf8(std::u32string_view text);

}  // namespace mp
