// Reading another client's selection (platform/host/x11/selection_transfer.h)
// with whatever answers an owner may give: any order, type, format, size or
// number of pieces. The reading always ends once the owner stops, gives a
// text only when it is done, never more than its bound, and a text that
// came in pieces of UTF-8 is exactly those pieces.
//
// Input: a byte (bit 0: converted into the property; the rest: the bound in
// bytes), then steps of four bytes and a piece: the kind, the format, whole
// or not, and the piece's bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/host/x11/selection_transfer.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using mp::SelectionTransfer;
using mp::fuzz::Require;

constexpr std::size_t kMaxPiece = 64;

std::uint8_t FormatOf(std::uint8_t byte) {
  switch (byte % 4) {
    case 0: return 8;
    case 1: return 16;
    case 2: return 32;
    default: return byte;  // anything at all
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mp::fuzz::ByteReader in(data, size);
  const std::uint8_t first = in.Byte();
  const std::size_t bound = first >> 1U;
  SelectionTransfer transfer(bound);
  transfer.Converted((first & 1U) != 0);
  // What the pieces of UTF-8 add up to, while every value given is one.
  std::string utf8;
  bool allUtf8 = true;
  bool incr = false;
  int values = 0;
  while (!in.AtEnd()) {
    const auto kind = static_cast<SelectionTransfer::Kind>(in.Byte() % 4);
    const std::uint8_t format = FormatOf(in.Byte());
    const bool whole = (in.Byte() & 1U) != 0;
    const std::string piece = in.Text(kMaxPiece);
    const bool finishedBefore = transfer.Finished();
    const std::optional<std::string> before = transfer.Text();
    transfer.Value(kind, format, piece, whole);
    if (finishedBefore) {
      Require(transfer.Text() == before, "nothing changes a reading that has finished");
      continue;
    }
    if (values == 0 && kind == SelectionTransfer::Kind::Incr) {
      incr = true;
    } else if (kind == SelectionTransfer::Kind::Utf8) {
      utf8 += piece;
    } else {
      allUtf8 = false;
    }
    ++values;
  }
  if (!transfer.Finished()) transfer.TimedOut();
  Require(transfer.Finished(), "an owner that stops answering ends the reading");
  const std::optional<std::string> text = transfer.Text();
  Require(text.has_value() == (transfer.Now() == SelectionTransfer::State::Done),
          "a text only once the reading is done");
  if (text) {
    Require(text->size() <= bound, "never more than the bound");
    if (allUtf8 && values > 0) {
      // Pieces after the end are not read; the text is a prefix of all given.
      Require(utf8.compare(0, text->size(), *text) == 0 && (incr || utf8 == *text),
              "a text of UTF-8 values is those values, in order");
    }
  }
  return 0;
}
