// Reading another client's selection, answer by answer: every way an owner
// can answer ends in the text or in nothing, and "" only for a real empty text.
#include "platform/host/x11/selection_transfer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mp {
namespace {

using Kind = SelectionTransfer::Kind;

// One answer of the owner's: a value of the property.
struct Piece {
  Kind kind;
  // Bits an item, as X counts them: 8 for text, 32 for the size in an INCR value.
  std::uint8_t format;
  std::string bytes;
  bool whole = true;
};

// Plays the owner's side in the order a transfer sees it: the reply to the request, then the
// values one by one, then silence. The default of 1024 bytes lies far above the table's texts, so
// the bound matters just where a test passes its own.
std::optional<std::string> Answered(bool converted, const std::vector<Piece>& pieces,
                                    std::size_t maxBytes = 1024) {
  SelectionTransfer t(maxBytes);
  t.Converted(converted);
  for (const Piece& p : pieces) {
    if (t.Finished()) break;
    t.Value(p.kind, p.format, p.bytes, p.whole);
  }
  // The owner fell silent with the transfer still open. In the row "cut off" the piece "ab" has
  // arrived by now, and the result must still be nothing.
  if (!t.Finished()) t.TimedOut();
  return t.Text();
}

TEST(SelectionTransfer, EveryAnswerEndsInTheTextOrNothing) {
  // One 32-bit item. The count is given because a literal of null characters would end at the
  // first one and make an empty string.
  const std::string incrSize(4, '\0');
  struct Case {
    const char* what;
    bool converted;
    std::vector<Piece> pieces;
    std::optional<std::string> text;
  };
  const std::vector<Case> cases = {
      {"whole UTF-8", true, {{Kind::Utf8, 8, "h\xC3\xA9"}}, "h\xC3\xA9"},
      {"a real empty text", true, {{Kind::Utf8, 8, ""}}, ""},
      {"Latin-1 made UTF-8", true, {{Kind::Latin1, 8, "h\xE9"}}, "h\xC3\xA9"},
      {"refused: property None", false, {}, std::nullopt},
      {"the wrong type", true, {{Kind::Other, 8, "x"}}, std::nullopt},
      {"the wrong format", true, {{Kind::Utf8, 32, "abcd"}}, std::nullopt},
      {"the wrong format, then what looks like a piece",
       true,
       {{Kind::Utf8, 32, "abcd"}, {Kind::Utf8, 8, "x"}, {Kind::Utf8, 8, ""}},
       std::nullopt},
      {"longer than read", true, {{Kind::Utf8, 8, "abc", false}}, std::nullopt},
      {"no value ever", true, {}, std::nullopt},
      {"in pieces",
       true,
       {{Kind::Incr, 32, incrSize},
        {Kind::Utf8, 8, "ab"},
        {Kind::Utf8, 8, "cd"},
        {Kind::Utf8, 8, ""}},
       "abcd"},
      {"in pieces, none but the end", true, {{Kind::Incr, 32, incrSize}, {Kind::Utf8, 8, ""}}, ""},
      {"in pieces, cut off",
       true,
       {{Kind::Incr, 32, incrSize}, {Kind::Utf8, 8, "ab"}},
       std::nullopt},
      {"in pieces, a piece of another type",
       true,
       {{Kind::Incr, 32, incrSize}, {Kind::Utf8, 8, "ab"}, {Kind::Latin1, 8, "c"}},
       std::nullopt},
      {"in pieces, INCR again",
       true,
       {{Kind::Incr, 32, incrSize}, {Kind::Incr, 32, incrSize}},
       std::nullopt},
      {"INCR of 8 bits", true, {{Kind::Incr, 8, "x"}}, std::nullopt},
  };
  // An optional without a value differs from one holding "", so a refusal cannot pass for an empty
  // text.
  for (const Case& c : cases) EXPECT_EQ(Answered(c.converted, c.pieces), c.text) << c.what;
}

TEST(SelectionTransfer, ATextBeyondTheBoundGivesNothing) {
  const std::string incrSize(4, '\0');
  EXPECT_EQ(Answered(true, {{Kind::Utf8, 8, std::string(9, 'x')}}, 8), std::nullopt);
  // The bound itself is still allowed: 8 bytes pass where 9 gave nothing.
  EXPECT_EQ(Answered(true, {{Kind::Utf8, 8, std::string(8, 'x')}}, 8), std::string(8, 'x'));
  // Pieces without end run into the bound.
  std::vector<Piece> endless{{Kind::Incr, 32, incrSize}};
  // No empty piece closes the series. Six pieces make 60 bytes, and the seventh would make 70,
  // past the bound of 64.
  for (int i = 0; i < 100; ++i) endless.push_back({Kind::Utf8, 8, "0123456789"});
  EXPECT_EQ(Answered(true, endless, 64), std::nullopt);
}

}  // namespace
}  // namespace mp
