// TextBuffer: what replacing the whole text reports and leaves behind, and
// the change each edit and undo reports and undo puts back.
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

// Each change says where it fell (for measuring the text again there only);
// undo puts back the characters and the selection from before it.
TEST(TextBuffer, ChangesSayWhereTheyFellAndUndoSwapsThemBack) {
  auto expectChange = [](const TextBuffer& buffer, int at, int removed, int inserted) {
    EXPECT_EQ(buffer.LastChange().at, at);
    EXPECT_EQ(buffer.LastChange().removed, removed);
    EXPECT_EQ(buffer.LastChange().inserted, inserted);
  };
  TextBuffer buffer;
  buffer.Assign(U"one two three");
  expectChange(buffer, 0, 0, 13);
  buffer.Select(8, 4);  // "two ", the caret at its start
  ASSERT_TRUE(buffer.ReplaceSelection(U"2", true));
  ASSERT_TRUE(buffer.ReplaceSelection(U"+", true));  // typing on: the same step
  EXPECT_EQ(buffer.Utf8(), "one 2+three");
  expectChange(buffer, 5, 0, 1);
  const auto revision = buffer.Revision();

  EXPECT_TRUE(buffer.Undo());
  EXPECT_EQ(buffer.Utf8(), "one two three");
  expectChange(buffer, 4, 2, 4);
  EXPECT_EQ(buffer.Revision(), revision + 1);
  EXPECT_EQ(buffer.Anchor(), 8);
  EXPECT_EQ(buffer.Caret(), 4);
  EXPECT_TRUE(buffer.Undo());  // redoes
  EXPECT_EQ(buffer.Utf8(), "one 2+three");
  expectChange(buffer, 4, 4, 2);
  EXPECT_EQ(buffer.Caret(), 6);

  // Typing that ends as the text began changes nothing to undo, but the
  // selection still goes back, and comes again.
  buffer.Assign(U"ab");
  buffer.Select(0, 2);
  buffer.ReplaceSelection(U"a", true);
  buffer.ReplaceSelection(U"b", true);
  EXPECT_FALSE(buffer.Undo());
  EXPECT_EQ(buffer.Utf8(), "ab");
  EXPECT_EQ(buffer.SelStart(), 0);
  EXPECT_EQ(buffer.SelEnd(), 2);
  EXPECT_FALSE(buffer.Undo());
  EXPECT_EQ(buffer.Caret(), 2);
  EXPECT_FALSE(buffer.HasSelection());
}

}  // namespace
}  // namespace mp
