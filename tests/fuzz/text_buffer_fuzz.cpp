// The edit box's text buffer driven by a stream of operations read from the
// input, as the edit box calls them. After every step the UTF-8 form is valid
// UTF-8 and encodes the text, and the caret and the selection lie within it;
// each edit leaves what it says, and a second undo redoes the first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/text_buffer.h"
#include "platform/graphics/utf8.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using mp::TextBuffer;
using mp::fuzz::ByteReader;
using mp::fuzz::Require;

// Texts come as the edit box gets them: UTF-8 from the keyboard, the
// clipboard or a program, decoded (a byte that is no UTF-8 is U+FFFD).
std::u32string ReadText(ByteReader& in) {
  const std::vector<char32_t> codes = mp::DecodeUtf8(in.Text(24));
  return {codes.begin(), codes.end()};
}

// A position near the text, a little outside it at either end, or anywhere
// an int reaches.
int ReadPosition(ByteReader& in, const TextBuffer& buffer) {
  const int choice = in.Signed();
  if (choice == -128) return in.I32();
  if (choice < 0) return choice / 16;
  return choice % (buffer.Length() + 3);
}

// The whole text, as the checks compare it.
std::u32string Whole(const TextBuffer& b) {
  return b.Slice(0, b.Length());
}

void CheckState(const TextBuffer& b) {
  const std::string& utf8 = b.Utf8();
  Require(mp::EncodeUtf8(Whole(b)) == utf8, "the UTF-8 form encodes the text");
  const std::u32string whole = Whole(b);
  Require(mp::DecodeUtf8(utf8) == std::vector<char32_t>(whole.begin(), whole.end()),
          "the UTF-8 form is valid UTF-8 that decodes to the text");
  Require(b.Anchor() >= 0 && b.Anchor() <= b.Length(), "the anchor lies within the text");
  Require(b.Caret() >= 0 && b.Caret() <= b.Length(), "the caret lies within the text");
  Require(b.SelStart() <= b.SelEnd(), "the selection starts before it ends");
  Require(b.HasSelection() == (b.Anchor() != b.Caret()), "a selection has two ends apart");
  Require(b.SelectedText() == whole.substr(static_cast<std::size_t>(b.SelStart()),
                                           static_cast<std::size_t>(b.SelEnd() - b.SelStart())),
          "the selected text is what lies between the ends");
}

void Replace(TextBuffer& b, const std::u32string& with, bool typing) {
  const std::u32string old = Whole(b);
  std::u32string expected = old;
  const auto start = static_cast<std::size_t>(b.SelStart());
  expected.replace(start, static_cast<std::size_t>(b.SelEnd()) - start, with);
  const bool changed = b.ReplaceSelection(with, typing);
  Require(Whole(b) == expected, "a replacement puts the text in place of the selection");
  Require(changed == (expected != old), "a replacement says whether the text changed");
  Require(b.Caret() == static_cast<int>(start + with.size()) && !b.HasSelection(),
          "after a replacement the caret follows what was put in");
}

void Undo(TextBuffer& b) {
  const TextBuffer before = b;
  const bool changed = b.Undo();
  Require(changed == (Whole(b) != Whole(before)), "undo says whether the text changed");
  if (!before.CanUndo()) {
    Require(!changed, "with nothing to undo the text stays");
    return;
  }
  TextBuffer redone = b;
  redone.Undo();
  CheckState(redone);
  Require(Whole(redone) == Whole(before), "a second undo redoes the first");
}

void CheckWords(const TextBuffer& b, int pos) {
  const int next = b.NextWordStart(pos);
  const int previous = b.PrevWordStart(pos);
  Require(next >= 0 && next <= b.Length(), "the next word starts within the text");
  Require(previous >= 0 && previous <= b.Length(), "the previous word starts within the text");
  const auto [first, last] = b.WordAt(pos);
  Require(first >= 0 && first <= last && last <= b.Length(), "a word lies within the text");
  Require(b.Length() == 0 || first < last, "a text has a word at every place");
}

void Step(TextBuffer& b, ByteReader& in) {
  switch (in.Byte() % 9) {
    case 0: {
      std::u32string text = ReadText(in);
      const bool differs = text != Whole(b);
      Require(b.Assign(text) == differs, "assigning says whether the text changed");
      Require(Whole(b) == text && b.Caret() == 0 && !b.CanUndo(),
              "an assigned text stands alone, the caret at its start");
      break;
    }
    case 1: {
      const int anchor = ReadPosition(in, b);
      b.Select(anchor, ReadPosition(in, b));
      break;
    }
    case 2: {
      const bool extend = (in.Byte() & 1U) != 0;
      b.MoveCaret(ReadPosition(in, b), extend);
      break;
    }
    case 3: Replace(b, ReadText(in), false); break;
    case 4: {
      // One typed character, as the edit box lets through.
      const std::u32string typed = ReadText(in).substr(0, 1);
      if (!typed.empty() && !mp::IsControlCharacter(typed[0])) Replace(b, typed, true);
      break;
    }
    case 5: Undo(b); break;
    case 6:
      // Backspace: the selection, or the character before the caret.
      if (!b.HasSelection() && b.Caret() > 0) b.Select(b.Caret() - 1, b.Caret());
      Replace(b, {}, false);
      break;
    case 7:
      // Delete: the selection, or the character after the caret.
      if (!b.HasSelection() && b.Caret() < b.Length()) b.Select(b.Caret(), b.Caret() + 1);
      Replace(b, {}, false);
      break;
    default: CheckWords(b, ReadPosition(in, b)); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  TextBuffer buffer;
  while (!in.AtEnd()) {
    Step(buffer, in);
    CheckState(buffer);
  }
  return 0;
}
