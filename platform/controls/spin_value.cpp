#include "platform/controls/spin_value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/controls/text_buffer.h"
#include "platform/graphics/characters.h"

namespace mp {

namespace {

// The texts are read as code points: the spin field's own characters, or
// the bytes of UTF-8, where no byte of a longer character is one the grammar
// knows. `at(i)` gives character i of `size`.

int DigitValue(char32_t c, int base) {
  const int d = c < 0x80 ? HexDigit(static_cast<char>(c)) : -1;
  return d < base ? d : -1;
}

// The number the characters [from, size) spell in `base`: there must be
// some, and it may not pass `limit`.
template <class CharAt>
std::optional<std::uint32_t> ParseDigits(std::size_t from, std::size_t size, const CharAt& at,
                                         int base, std::uint64_t limit) {
  if (from >= size) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = from; i < size; ++i) {
    const int d = DigitValue(at(i), base);
    if (d < 0) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (value > limit) return std::nullopt;  // checked every digit: no overflow
  }
  return static_cast<std::uint32_t>(value);
}

template <class CharAt>
std::optional<std::int32_t> Parse(std::size_t size, const CharAt& at) {
  std::size_t i = 0;
  while (i < size && at(i) == U' ') ++i;
  if (i == size) return std::nullopt;
  bool negative = false;
  if (at(i) == U'+' || at(i) == U'-') {
    negative = at(i) == U'-';
    ++i;
  }
  const auto isOneOf = [&](std::size_t k, std::u32string_view chars) {
    return k < size && chars.find(at(k)) != std::u32string_view::npos;
  };
  std::size_t prefix = 0;
  if (isOneOf(i, U"$xX")) {
    prefix = 1;
  } else if (isOneOf(i, U"0") && isOneOf(i + 1, U"xX")) {
    prefix = 2;
  }
  if (prefix > 0) {
    // The magnitude, any 32-bit pattern.
    const std::optional<std::uint32_t> bits = ParseDigits(i + prefix, size, at, 16, 0xFFFFFFFFULL);
    if (!bits) return std::nullopt;
    const std::uint32_t pattern = negative ? 0U - *bits : *bits;  // unsigned: wraps
    return static_cast<std::int32_t>(pattern);
  }
  // The magnitude, at most 2^31 (the largest a negative number may have).
  const std::optional<std::uint32_t> magnitude = ParseDigits(i, size, at, 10, 2147483648ULL);
  if (!magnitude) return std::nullopt;
  if (negative) return static_cast<std::int32_t>(-static_cast<std::int64_t>(*magnitude));
  if (*magnitude > 2147483647U) return std::nullopt;
  return static_cast<std::int32_t>(*magnitude);
}

}  // namespace

std::optional<std::int32_t> ParseSpinValue(std::string_view text) {
  return Parse(text.size(), [text](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(text[i]));
  });
}

std::optional<std::int32_t> ParseSpinValue(const TextBuffer& text) {
  return Parse(static_cast<std::size_t>(text.Length()),
               [&text](std::size_t i) { return text.At(static_cast<int>(i)); });
}

}  // namespace mp
