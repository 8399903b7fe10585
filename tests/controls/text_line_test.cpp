// TextLine: measured a run of characters at a time, and again only where the
// text changed, it must answer exactly as measuring the whole text in the
// face at once does: every caret stop, every hit and every visible span,
// after edits that fall inside runs, across them and at either end.
#include "platform/controls/text_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/text_buffer.h"
#include "platform/graphics/font.h"

namespace mp {
namespace {

// The answers from the caret stops of the whole text.
struct WholeText {
  std::vector<int> stops;

  [[nodiscard]] int Length() const { return static_cast<int>(stops.size()) - 1; }
  [[nodiscard]] int IndexAt(long long x) const {
    const auto it = std::lower_bound(stops.begin(), stops.end(), x,
                                     [](int stop, long long v) { return stop < v; });
    if (it == stops.begin()) return 0;
    if (it == stops.end()) return Length();
    const auto i = static_cast<int>(it - stops.begin());
    return x - *(it - 1) < *it - x ? i - 1 : i;
  }
  [[nodiscard]] int CharAt(long long x) const {
    const auto it = std::upper_bound(stops.begin(), stops.end(), x,
                                     [](long long v, int stop) { return v < stop; });
    return std::max(0, static_cast<int>(it - stops.begin()) - 1);
  }
  [[nodiscard]] TextLine::Span Visible(int from, int to) const {
    const auto above = std::upper_bound(stops.begin(), stops.end(), from) - stops.begin();
    const int first = std::max(0, static_cast<int>(above) - 2);
    const auto reached = std::lower_bound(stops.begin(), stops.end(), to) - stops.begin();
    const int last = std::min(Length(), static_cast<int>(reached) + 1);
    return {first, std::max(first, last), stops[static_cast<std::size_t>(first)]};
  }
};

class TextLineTest : public ::testing::Test {
 protected:
  // Measures and compares everything with the whole text's stops.
  void ExpectAsWholeText(const char* after) {
    SCOPED_TRACE(after);
    line.Measure(*face, buffer);
    const WholeText whole{face->CaretStops(buffer.Utf8())};
    ASSERT_EQ(whole.Length(), buffer.Length());
    for (int i = -1; i <= buffer.Length() + 1; i += 2) {
      ASSERT_EQ(line.StopX(i),
                whole.stops[static_cast<std::size_t>(std::clamp(i, 0, whole.Length()))])
          << "stop " << i;
    }
    const int width = whole.stops.back();
    for (long long x = -3; x <= width + 3; x += 7) {
      ASSERT_EQ(line.IndexAt(x), whole.IndexAt(x)) << "x " << x;
      ASSERT_EQ(line.CharAt(x), whole.CharAt(x)) << "x " << x;
    }
    for (int from = -20; from <= width + 20; from += width / 7 + 1) {
      const TextLine::Span got = line.Visible(from, from + 90);
      const TextLine::Span want = whole.Visible(from, from + 90);
      EXPECT_EQ(got.first, want.first) << "from " << from;
      EXPECT_EQ(got.last, want.last) << "from " << from;
      EXPECT_EQ(got.x, want.x) << "from " << from;
    }
  }

  // `count` characters of narrow, wide and non-Latin letters and spaces.
  static std::u32string Mixed(std::size_t count) {
    const std::u32string words = U"iii WWW цвет, a quick brown fox .:;| ";
    std::u32string text;
    while (text.size() < count) text += words;
    text.resize(count);
    return text;
  }

  std::shared_ptr<const FontFace> face = FontFace::Open({"MS Sans Serif", -11, 0, {}});
  TextBuffer buffer;
  TextLine line;
};

TEST_F(TextLineTest, AnswersAsTheWholeTextAfterEveryEdit) {
  ExpectAsWholeText("nothing");
  buffer.Assign(Mixed(4000));
  ExpectAsWholeText("a long text");

  buffer.MoveCaret(buffer.Length(), false);
  for (char32_t ch : std::u32string(U"typed at the end")) buffer.ReplaceSelection({&ch, 1}, true);
  ExpectAsWholeText("typing at the end");

  buffer.MoveCaret(0, false);
  buffer.ReplaceSelection(U"W", true);
  ExpectAsWholeText("typing at the start");

  buffer.Select(700, 3100);
  buffer.ReplaceSelection({});
  ExpectAsWholeText("deleting across runs");

  buffer.MoveCaret(900, false);
  buffer.ReplaceSelection(Mixed(2500));
  ExpectAsWholeText("pasting inside a run");

  buffer.Undo();
  ExpectAsWholeText("undoing the paste");
  buffer.Undo();
  ExpectAsWholeText("redoing it");

  // Deleting one character at a time, measured after each, wears a run down
  // to nothing.
  buffer.MoveCaret(1030, false);
  for (int i = 0; i < 1030; ++i) {
    buffer.Select(buffer.Caret() - 1, buffer.Caret());
    buffer.ReplaceSelection({});
    line.Measure(*face, buffer);
  }
  ExpectAsWholeText("backspacing to the start");

  // Two changes before it measures again.
  buffer.Select(5, 50);
  buffer.ReplaceSelection(U"xx");
  buffer.Undo();
  ExpectAsWholeText("two changes at once");

  buffer.Select(0, buffer.Length());
  buffer.ReplaceSelection({});
  ExpectAsWholeText("deleting everything");
  buffer.ReplaceSelection(U"W", true);
  ExpectAsWholeText("typing into the empty text");
}

TEST_F(TextLineTest, AnotherFaceMeasuresAfresh) {
  buffer.Assign(Mixed(3000));
  line.Measure(*face, buffer);
  face = FontFace::Open({"MS Sans Serif", -24, fsBold, {}});
  line.Forget();
  ExpectAsWholeText("a bigger, bold face");
}

}  // namespace
}  // namespace mp
