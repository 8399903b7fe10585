// The message box's text as it is laid out in lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/x11/x11_message_box.h"

namespace mp {
namespace {

TEST(MessageLines, BrokenAtSpacesAndNewlines) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(MessageLines("Out of memory", 20), Lines{"Out of memory"});
  EXPECT_EQ(MessageLines("one two three", 8), (Lines{"one two", "three"}));
  EXPECT_EQ(MessageLines("first\nsecond", 20), (Lines{"first", "second"}));
  EXPECT_EQ(MessageLines("abcdefghij", 4), (Lines{"abcd", "efgh", "ij"}));
  // A character beyond ASCII is one '?', whatever its bytes.
  EXPECT_EQ(MessageLines("caf\xC3\xA9 \xE2\x82\xAC", 20), Lines{"caf? ?"});
  EXPECT_EQ(MessageLines("", 20), Lines{""});
}

}  // namespace
}  // namespace mp
