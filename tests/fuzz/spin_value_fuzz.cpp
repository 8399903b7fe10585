// How the spin field reads its text as a number, against a reference written
// straight from the rules:
//
//   any number of leading spaces, an optional "+" or "-", then either decimal
//   digits or a hexadecimal number introduced by "$", "x", "X", "0x" or "0X"
//   (digits 0-9, letters A-F in either case); nothing may follow.
//   Decimal: from -2147483648 to 2147483647 once signed.
//   Hexadecimal: any value that fits in 32 bits, leading zeros allowed, taken
//   as a 32-bit two's-complement pattern and negated after "-".
//
// The reference works on digit strings (leading zeros dropped, then compared
// by length and value) rather than accumulating, so that the two share no
// way of going wrong. Any disagreement stops with both answers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/controls/spin_value.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool AllOf(std::string_view text, std::string_view alphabet) {
  return text.find_first_not_of(alphabet) == std::string_view::npos;
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

std::optional<std::int32_t> ReferenceValue(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(start);
  const bool negative = rest.starts_with('-');
  if (negative || rest.starts_with('+')) rest.remove_prefix(1);

  for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (!rest.starts_with(prefix)) continue;
    const std::string_view digits = rest.substr(prefix.size());
    if (digits.empty() || !AllOf(digits, "0123456789abcdefABCDEF")) return std::nullopt;
    const std::string_view significant = WithoutLeadingZeros(digits);
    if (significant.size() > 8) return std::nullopt;
    const auto pattern = static_cast<std::uint32_t>(
        significant.empty() ? 0 : std::stoul(std::string(significant), nullptr, 16));
    const std::uint32_t result = negative ? ~pattern + 1U : pattern;
    return static_cast<std::int32_t>(result);
  }

  if (rest.empty() || !AllOf(rest, "0123456789")) return std::nullopt;
  const std::string_view significant = WithoutLeadingZeros(rest);
  if (significant.size() > 10) return std::nullopt;
  const long long magnitude = significant.empty() ? 0 : std::stoll(std::string(significant));
  const long long value = negative ? -magnitude : magnitude;
  if (value < -2147483648LL || value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string Shown(const std::optional<std::int32_t>& value) {
  return value ? std::to_string(*value) : std::string("no number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = mp::fuzz::AsText(data, size);
  const std::optional<std::int32_t> read = mp::ParseSpinValue(text);
  const std::optional<std::int32_t> expected = ReferenceValue(text);
  if (read != expected) {
    std::fprintf(stderr, "the spin field reads %s where the rules give %s\n", Shown(read).c_str(),
                 Shown(expected).c_str());
    mp::fuzz::Require(false, "the spin field reads its text by the rules");
  }
  return 0;
}
