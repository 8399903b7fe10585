// The pieces of a line of text that assistive technology reads: each
// boundary kind at the start, inside, between and at the end of the pieces,
// and the pieces before and after.
#include "platform/controls/text_pieces.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/text_buffer.h"

namespace mp {
namespace {

using B = TextBoundary;
using P = TextPiece;

struct Case {
  const char32_t* text;
  int offset;
  TextBoundary boundary;
  TextPiece piece;
  int start;                 // where the piece starts
  const char32_t* expected;  // its characters
};

std::string Narrow(const std::u32string& text) {
  return {text.begin(), text.end()};  // the cases are ASCII
}

TEST(TextPieces, EachBoundaryCutsTheLineAsAssistiveTechnologyExpects) {
  const Case cases[] = {
      // Characters; none at the end, none before the start.
      {U"ab", 0, B::Char, P::At, 0, U"a"},
      {U"ab", 2, B::Char, P::At, 2, U""},
      {U"ab", 2, B::Char, P::Before, 1, U"b"},
      {U"ab", 0, B::Char, P::Before, 0, U""},
      {U"ab", 1, B::Char, P::After, 2, U""},
      {U"", 0, B::Char, P::At, 0, U""},
      // Word starts: a word and the spaces after it; in leading spaces,
      // the spaces; at the end, the last word.
      {U"foo bar  baz", 0, B::WordStart, P::At, 0, U"foo "},
      {U"foo bar  baz", 3, B::WordStart, P::At, 0, U"foo "},
      {U"foo bar  baz", 4, B::WordStart, P::At, 4, U"bar  "},
      {U"foo bar  baz", 8, B::WordStart, P::At, 4, U"bar  "},
      {U"foo bar  baz", 12, B::WordStart, P::At, 9, U"baz"},
      {U"  foo", 1, B::WordStart, P::At, 0, U"  "},
      {U"foo bar  baz", 5, B::WordStart, P::Before, 0, U"foo "},
      {U"foo bar  baz", 5, B::WordStart, P::After, 9, U"baz"},
      {U"foo bar  baz", 1, B::WordStart, P::Before, 0, U""},
      {U"foo bar  baz", 10, B::WordStart, P::After, 12, U""},
      // Punctuation belongs to its word, as the caret's word steps have it.
      {U"a-b, c", 1, B::WordStart, P::At, 0, U"a-b, "},
      // Word ends: the spaces before a word and the word.
      {U"foo bar  baz", 1, B::WordEnd, P::At, 0, U"foo"},
      {U"foo bar  baz", 3, B::WordEnd, P::At, 3, U" bar"},
      {U"foo bar  baz", 7, B::WordEnd, P::At, 7, U"  baz"},
      {U"foo bar  baz", 5, B::WordEnd, P::Before, 0, U"foo"},
      {U"foo bar  baz", 5, B::WordEnd, P::After, 7, U"  baz"},
      {U"foo ", 4, B::WordEnd, P::At, 3, U" "},
      // Sentences: ended by . ! or ? before a space or the end.
      {U"One. Two! Three", 2, B::SentenceStart, P::At, 0, U"One. "},
      {U"One. Two! Three", 6, B::SentenceStart, P::At, 5, U"Two! "},
      {U"One. Two! Three", 12, B::SentenceStart, P::At, 10, U"Three"},
      {U"One. Two! Three", 12, B::SentenceStart, P::Before, 5, U"Two! "},
      {U"One. Two! Three", 2, B::SentenceEnd, P::At, 0, U"One."},
      {U"One. Two! Three", 5, B::SentenceEnd, P::At, 4, U" Two!"},
      {U"One. Two! Three", 5, B::SentenceEnd, P::After, 9, U" Three"},
      {U"v1.2 is out", 3, B::SentenceStart, P::At, 0, U"v1.2 is out"},
      // The line is all of it, from anywhere.
      {U"foo bar", 0, B::LineStart, P::At, 0, U"foo bar"},
      {U"foo bar", 7, B::LineEnd, P::At, 0, U"foo bar"},
      {U"foo bar", 3, B::LineStart, P::Before, 0, U""},
      {U"foo bar", 3, B::LineStart, P::After, 7, U""},
      // Offsets outside the text are held within it.
      {U"foo bar", -5, B::WordStart, P::At, 0, U"foo "},
      {U"foo bar", 99, B::WordStart, P::At, 4, U"bar"},
      {U"foo bar", 99, B::Char, P::Before, 6, U"r"},
  };
  for (const Case& c : cases) {
    TextBuffer buffer;
    buffer.Assign(c.text);
    const auto [start, end] = TextPieceRange(buffer, c.offset, c.boundary, c.piece);
    // Appended piece by piece: GCC's -O3 misreads "lit" + std::string.
    std::string trace = "\"";
    trace += Narrow(c.text);
    trace += "\" at " + std::to_string(c.offset);
    trace += ", boundary " + std::to_string(static_cast<int>(c.boundary));
    trace += ", piece " + std::to_string(static_cast<int>(c.piece));
    SCOPED_TRACE(trace);
    EXPECT_EQ(Narrow(buffer.Slice(start, end)), Narrow(c.expected));
    EXPECT_EQ(start, c.start);
  }
}

}  // namespace
}  // namespace mp
