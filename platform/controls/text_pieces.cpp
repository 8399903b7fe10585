/*
 * Splits a line of text into pieces at a chosen kind of boundary and finds the one at an offset,
 * or its neighbour. PieceAt scans outwards from the offset until IsBoundary agrees or the text
 * ends. The neighbours come from running PieceAt again just outside the piece found, and are empty
 * at the ends of the text.
 */
#include "platform/controls/text_pieces.h"

#include <algorithm>

#include "platform/controls/text_buffer.h"

namespace mp {

namespace {

bool EndsSentence(char32_t ch) {
  return ch == U'.' || ch == U'!' || ch == U'?';
}

bool IsSpace(const TextBuffer& text, int i) {
  return IsWordSpace(text.At(i));
}

// Whether a piece starts at i, 0 < i < length.
bool IsBoundary(const TextBuffer& text, int i, TextBoundary boundary) {
  switch (boundary) {
    case TextBoundary::Char: return true;
    case TextBoundary::WordStart: return !IsSpace(text, i) && IsSpace(text, i - 1);
    case TextBoundary::WordEnd: return IsSpace(text, i) && !IsSpace(text, i - 1);
    case TextBoundary::SentenceStart: {
      // In "Hi.  Yo", index 5 follows spaces, and the walk back over them reaches the "." at 2, so
      // a sentence starts there.
      if (IsSpace(text, i) || !IsSpace(text, i - 1)) return false;
      int j = i - 1;
      while (j > 0 && IsSpace(text, j)) --j;
      return EndsSentence(text.At(j));
    }
    // The space is required, so the point in "3.5" ends nothing.
    case TextBoundary::SentenceEnd: return IsSpace(text, i) && EndsSentence(text.At(i - 1));
    case TextBoundary::LineStart:
    case TextBoundary::LineEnd: return false;
  }
  return false;
}

// The piece holding `offset`, which lies within the text.
std::pair<int, int> PieceAt(const TextBuffer& text, int offset, TextBoundary boundary) {
  const int length = text.Length();
  if (boundary == TextBoundary::Char) return {offset, std::min(offset + 1, length)};
  if (length == 0) return {0, 0};
  const int at = std::min(offset, length - 1);  // the end: the last piece
  // Both scans stop at the text's ends without asking IsBoundary, which reads i - 1 and so needs i
  // above 0.
  int start = at;
  while (start > 0 && !IsBoundary(text, start, boundary)) --start;
  int end = at + 1;
  while (end < length && !IsBoundary(text, end, boundary)) ++end;
  return {start, end};
}

}  // namespace

std::pair<int, int> TextPieceRange(const TextBuffer& text, int offset, TextBoundary boundary,
                                   TextPiece piece) {
  const int length = text.Length();
  const auto [start, end] = PieceAt(text, std::clamp(offset, 0, length), boundary);
  switch (piece) {
    case TextPiece::At: return {start, end};
    case TextPiece::Before:
      return start == 0 ? std::pair{0, 0} : PieceAt(text, start - 1, boundary);
    case TextPiece::After:
      return end >= length ? std::pair{length, length} : PieceAt(text, end, boundary);
  }
  return {start, end};
}

}  // namespace mp
