/*
 * Gathers the text of one selection conversion as a state machine fed by the caller: Converted
 * first, then Value, once for a plain reply, or for an Incr reply once for the announcement and
 * once per piece until an empty one. Calls that don't fit the current state are ignored. A failure
 * is final here and drops what was gathered.
 */
#include "platform/host/x11/selection_transfer.h"

namespace mp {

namespace {

constexpr std::uint8_t kBytesFormat = 8;
constexpr std::uint8_t kLongsFormat = 32;
constexpr unsigned char kAsciiEnd = 0x80;
constexpr unsigned kSixBits = 6;
constexpr unsigned char kTwoByteLead = 0xC0;
constexpr unsigned char kContinuation = 0x80;
constexpr unsigned char kLowSixBits = 0x3F;

// Latin-1 bytes as UTF-8.
std::string Utf8FromLatin1(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < kAsciiEnd) {
      text += c;
    } else {
      // 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
      text += static_cast<char>(kTwoByteLead | (byte >> kSixBits));
      text += static_cast<char>(kContinuation | (byte & kLowSixBits));
    }
  }
  return text;
}

}  // namespace

void SelectionTransfer::Converted(bool intoProperty) {
  if (m_state != State::AwaitingConversion) return;
  if (!intoProperty) {
    Fail();
    return;
  }
  // The value follows, read by the caller.
  m_state = State::AwaitingPiece;
}

void SelectionTransfer::Value(Kind kind, std::uint8_t format, std::string_view bytes, bool whole) {
  if (m_state != State::AwaitingPiece) return;
  if (!whole) {
    Fail();
    return;
  }
  if (!m_valueSeen) {
    m_valueSeen = true;
    if (kind == Kind::Incr) {
      // The value is the owner's guess of the size, 32 bits; the pieces follow.
      if (format != kLongsFormat) Fail();
      // The state stays AwaitingPiece, so the next value is taken as the first piece.
      return;
    }
    if (format != kBytesFormat) {
      Fail();
      return;
    }
    if (Append(kind, bytes)) m_state = State::Done;
    return;
  }
  // A piece of the text sent in pieces: each of the type the first had.
  if (format != kBytesFormat || (kind != Kind::Utf8 && kind != Kind::Latin1) ||
      (m_piecesStarted && kind != m_pieceKind)) {
    Fail();
    return;
  }
  m_pieceKind = kind;
  m_piecesStarted = true;
  // Tested after the format and type, so an empty piece of another type fails instead of ending
  // the text.
  if (bytes.empty()) {
    m_state = State::Done;
    return;
  }
  // The result can be ignored: a refused piece has already set Failed.
  Append(kind, bytes);
}

bool SelectionTransfer::Append(Kind kind, std::string_view bytes) {
  if (kind != Kind::Utf8 && kind != Kind::Latin1) {
    Fail();
    return false;
  }
  const std::string piece = kind == Kind::Latin1 ? Utf8FromLatin1(bytes) : std::string(bytes);
  // Measured after conversion, as Latin-1 bytes from 0x80 up double in size.
  if (piece.size() > BytesLeft()) {
    Fail();
    return false;
  }
  m_text += piece;
  return true;
}

void SelectionTransfer::Fail() {
  m_state = State::Failed;
  m_text.clear();
  m_text.shrink_to_fit();
}

std::optional<std::string> SelectionTransfer::Text() const {
  if (m_state != State::Done) return std::nullopt;
  return m_text;
}

}  // namespace mp
