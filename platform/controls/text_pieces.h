// Where the pieces of a single line of text that assistive technology reads
// start and end: characters, words, sentences and the line.
//
// - A word is a run of characters other than spaces, as the caret's word
//   steps (Ctrl+Left, Ctrl+Right) take it. A piece by word starts runs from
//   one word's start to the next one's (the spaces after it included), one
//   by word ends from one word's end to the next one's.
// - A sentence ends after a run of '.', '!' or '?' that a space or the end
//   of the text follows; by starts and by ends as for words.
// - The line is the whole text, by starts and by ends alike.
// - The start and the end of the text bound every piece. An offset outside
//   the text is held within it; at the text's end the piece is the last one
//   (for characters: none).
// Each answer walks only the pieces it returns or passes.
#pragma once

#include <utility>

#include "platform/ui/accessible.h"

namespace mp {

class TextBuffer;

// [start, end) of the piece `boundary` marks out at `offset`, or of the one
// before or after it; an empty range at an end of the text where there is none.
[[nodiscard]] std::pair<int, int> TextPieceRange(const TextBuffer& text, int offset,
                                                 TextBoundary boundary, TextPiece piece);

}  // namespace mp
