// ParseSpinValue: how a spin field reads its text as a number.
//
//   text   := ' '* sign? (decimal | hex-prefix hex-digits)
//   sign   := '+' | '-'
//   hex-prefix := '$' | 'x' | 'X' | '0x' | '0X'
//
// Decimal must lie within the 32-bit signed range once signed; hexadecimal
// may be any 32-bit pattern (leading zeros allowed), taken as two's
// complement and negated, wrapping, after '-'. Nothing may follow.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mp {

class TextBuffer;

// The number a spin field's text reads as, or nothing when it is no number.
// It reads no further than the text can still be one: past the leading
// spaces and zeros, a dozen characters at most.
std::optional<std::int32_t> ParseSpinValue(std::string_view text);
std::optional<std::int32_t> ParseSpinValue(const TextBuffer& text);

}  // namespace mp
