// GapText: edits anywhere, in any order, growing and shrinking the text,
// leave the same characters a plain string gets from the same edits.
#include "platform/controls/gap_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace mp {
namespace {

void ExpectSame(const GapText& text, const std::u32string& want) {
  ASSERT_EQ(text.Size(), want.size());
  EXPECT_TRUE(text == want);
  EXPECT_EQ(std::u32string(text.Front()) + std::u32string(text.Back()), want);
  for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(text[i], want[i]) << "at " << i;
}

TEST(GapText, EditsMatchAPlainString) {
  GapText text;
  std::u32string want;
  std::uint32_t seed = 7;
  auto next = [&seed](std::size_t bound) {
    seed = seed * 1664525U + 1013904223U;
    return static_cast<std::size_t>(seed >> 8U) % bound;
  };
  // Bursts of typing and deleting in one place, jumps back and forth, a big
  // paste and a near-total deletion that hands most of the room back.
  for (int round = 0; round < 400; ++round) {
    std::size_t at = next(want.size() + 1);
    std::size_t count = next(std::min<std::size_t>(4, want.size() - at + 1));
    std::size_t length = next(6);
    if (round == 100) length = 5000;
    if (round == 300) {
      at = 1;
      count = want.size() - 1;
    }
    std::u32string with(length, U'a');
    for (char32_t& ch : with) ch = static_cast<char32_t>(U'a' + next(26));
    text.Replace(at, count, with);
    want.replace(at, count, with);
    ExpectSame(text, want);
    if (HasFatalFailure()) return;
  }
}

TEST(GapText, SlicesAcrossTheGapAndComparesBySize) {
  GapText text;
  text.Replace(0, 0, U"abcdef");
  text.Replace(3, 0, U"XY");  // the gap now follows "abcXY"
  text.Replace(1, 0, U"");    // and moves after "a"
  EXPECT_EQ(text.Slice(0, 8), U"abcXYdef");
  EXPECT_EQ(text.Slice(2, 6), U"cXYd");
  EXPECT_EQ(text.Slice(4, 4), U"");
  EXPECT_FALSE(text == U"abcXYde");
  EXPECT_FALSE(text == U"abcXYdefg");
  EXPECT_FALSE(text == U"abcXYdeg");
}

}  // namespace
}  // namespace mp
