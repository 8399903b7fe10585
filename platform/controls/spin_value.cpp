#include "platform/controls/spin_value.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/graphics/characters.h"

namespace mp {

namespace {

std::optional<std::uint32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(d);
    if (value > 0xFFFFFFFFULL) return std::nullopt;  // checked every digit: no overflow
  }
  return static_cast<std::uint32_t>(value);
}

// The magnitude, at most 2^31 (the largest a negative number may have).
std::optional<std::uint32_t> ParseDecimal(std::string_view digits) {
  constexpr std::uint64_t kLimit = 2147483648ULL;
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > kLimit) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<std::int32_t> ParseSpinValue(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  const std::string_view rest = text.substr(i);
  std::size_t prefix = 0;
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
    prefix = 1;
  } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
    prefix = 2;
  }
  if (prefix > 0) {
    const std::optional<std::uint32_t> bits = ParseHex(rest.substr(prefix));
    if (!bits) return std::nullopt;
    const std::uint32_t pattern = negative ? 0U - *bits : *bits;  // unsigned: wraps
    return static_cast<std::int32_t>(pattern);
  }
  const std::optional<std::uint32_t> magnitude = ParseDecimal(rest);
  if (!magnitude) return std::nullopt;
  if (negative) return static_cast<std::int32_t>(-static_cast<std::int64_t>(*magnitude));
  if (*magnitude > 2147483647U) return std::nullopt;
  return static_cast<std::int32_t>(*magnitude);
}

}  // namespace mp
