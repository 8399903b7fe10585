// TextBuffer: what replacing the whole text reports and leaves behind.
#include "platform/controls/text_buffer.h"

#include <gtest/gtest.h>

namespace mp {
namespace {

TEST(TextBuffer, AssignSaysWhetherTheTextChanged) {
  TextBuffer buffer;
  EXPECT_TRUE(buffer.Assign(U"hello"));
  EXPECT_EQ(buffer.Utf8(), "hello");
  EXPECT_TRUE(buffer.Assign(U"hellö"));  // one character differs, the length is the same
  EXPECT_EQ(buffer.Utf8(), "hell\xC3\xB6");
  EXPECT_FALSE(buffer.Assign(U"hellö"));

  // The same text again: no change, yet the selection and undo go as always.
  buffer.Select(1, 4);
  ASSERT_TRUE(buffer.ReplaceSelection(U"x"));
  ASSERT_TRUE(buffer.CanUndo());
  EXPECT_FALSE(buffer.Assign(U"hxö"));
  EXPECT_EQ(buffer.Anchor(), 0);
  EXPECT_EQ(buffer.Caret(), 0);
  EXPECT_FALSE(buffer.CanUndo());

  EXPECT_TRUE(buffer.Assign(U""));
  EXPECT_FALSE(buffer.Assign(U""));
}

}  // namespace
}  // namespace mp
