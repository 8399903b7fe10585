// ParseSpinValue: every form a spin field's text can take, the 32-bit limits
// on both sides, and the texts that are no number; read from UTF-8 and from
// the spin field's own characters alike.
#include "platform/controls/spin_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/text_buffer.h"
#include "platform/graphics/utf8.h"

namespace mp {
namespace {

constexpr std::int32_t kMax = 2147483647;
constexpr std::int32_t kMin = -2147483647 - 1;

TEST(SpinValue, CaseTable) {
  struct Case {
    std::string text;
    std::optional<std::int32_t> want;
  };
  const std::vector<Case> cases = {
      // decimal, with leading spaces and signs
      {"0", 0},
      {"123", 123},
      {"00012", 12},
      {"+5", 5},
      {"-5", -5},
      {"-0", 0},
      {"   42", 42},
      {"  -7", -7},
      {" +8", 8},
      // the decimal limits and one past them
      {"2147483647", kMax},
      {"+2147483647", kMax},
      {"2147483648", std::nullopt},
      {"-2147483648", kMin},
      {"-2147483649", std::nullopt},
      {"-2147483647", kMin + 1},
      {"0002147483647", kMax},
      {"99999999999999999999999", std::nullopt},
      // hexadecimal after each prefix, digits in either case
      {"$FF", 255},
      {"$ff", 255},
      {"xA", 10},
      {"X1f", 31},
      {"0x10", 16},
      {"0XaBc", 0xABC},
      {"  +$10", 16},
      {"0x0", 0},
      // 32-bit two's-complement patterns, negated (wrapping) after '-'
      {"$7FFFFFFF", kMax},
      {"$80000000", kMin},
      {"$FFFFFFFF", -1},
      {"$000000FFFFFFFF", -1},
      {"-$1", -1},
      {"-$FFFFFFFF", 1},
      {"-0x80000000", kMin},
      {"-x7FFFFFFF", kMin + 1},
      {"$100000000", std::nullopt},
      {"$FFFFFFFFF", std::nullopt},
      // no number
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"1 ", std::nullopt},
      {" 1 ", std::nullopt},
      {"1.5", std::nullopt},
      {"1,5", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"x", std::nullopt},
      {"-$", std::nullopt},
      {"$G", std::nullopt},
      {"$ 1", std::nullopt},
      {"0x-1", std::nullopt},
      {"0xx1", std::nullopt},
      {"$0x1", std::nullopt},
      {"00x5", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
      {"- 1", std::nullopt},
      {"\t1", std::nullopt},
      {"1e3", std::nullopt},
      {"abc", std::nullopt},
      {std::string("1\0", 2), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSpinValue(c.text), c.want) << "text \"" << c.text << "\"";
  }
}

// The field's characters read as code points: one whose low byte is a
// space, a sign or a digit is none of these, and however many leading
// spaces and zeros there are, the number after them still counts.
TEST(SpinValue, TheFieldsOwnCharacters) {
  struct Case {
    std::u32string text;
    std::optional<std::int32_t> want;
  };
  const std::vector<Case> cases = {
      {U"42", 42},
      {U"\u0134\u0132", std::nullopt},   // low bytes "42"
      {U"\u01202", std::nullopt},        // low byte ' '
      {U"\u012B2", std::nullopt},        // low byte '+'
      {U"$\u0146\u0146", std::nullopt},  // low bytes "FF"
      {U"\uFF14\uFF12", std::nullopt},   // full-width digits
      {std::u32string(100000, U' ') + U"-17", -17},
      {U"0x" + std::u32string(100000, U'0') + U"1F", 31},
      {std::u32string(100000, U'0') + U"2147483648", std::nullopt},
  };
  for (const Case& c : cases) {
    TextBuffer field;
    field.Assign(c.text);
    EXPECT_EQ(ParseSpinValue(field), c.want)
        << "text \"" << EncodeUtf8(c.text.substr(0, 20)) << "\"";
    EXPECT_EQ(ParseSpinValue(field.Utf8()), c.want) << "the same text in UTF-8";
  }
}

}  // namespace
}  // namespace mp
