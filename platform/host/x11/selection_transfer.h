// Reading another client's text from a selection, as a state machine fed
// with what the owner answered: no I/O here, so every answer an owner can
// give is easy to try (tests/fuzz/selection_transfer_fuzz.cpp).
//
//   step                         what comes of it
//   conversion refused (None)    nothing
//   value UTF8_STRING or STRING  the text (STRING is Latin-1, made UTF-8)
//   value INCR                   waits for the pieces
//   piece of the text's type     appended; an empty piece ends the text
//   anything else, or too long   nothing
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mp {

class SelectionTransfer {
 public:
  // What a property's type means to the reading.
  enum class Kind { Utf8, Latin1, Incr, Other };
  enum class State { AwaitingConversion, AwaitingPiece, Done, Failed };

  // A text longer than `maxBytes` gives nothing.
  explicit SelectionTransfer(std::size_t maxBytes) : m_maxBytes(maxBytes) {}

  // The owner's answer to the conversion: into the property asked for, or
  // refused (property None).
  void Converted(bool intoProperty);
  // The property's value as read and deleted: its type, its format (8, 16
  // or 32 bits a unit) and bytes; `whole` false when it was longer than read.
  void Value(Kind kind, std::uint8_t format, std::string_view bytes, bool whole);
  // The owner stopped answering.
  void TimedOut() { Fail(); }

  [[nodiscard]] State Now() const { return m_state; }
  [[nodiscard]] bool Finished() const { return m_state == State::Done || m_state == State::Failed; }
  // The text once Done, nothing otherwise; "" only for a real empty text.
  [[nodiscard]] std::optional<std::string> Text() const;
  // How many more bytes the next read may bring: one unit beyond shows a
  // value that is too long without reading all of it.
  [[nodiscard]] std::size_t BytesLeft() const { return m_maxBytes - m_text.size(); }

 private:
  void Fail();
  bool Append(Kind kind, std::string_view bytes);

  std::size_t m_maxBytes;
  State m_state = State::AwaitingConversion;
  bool m_valueSeen = false;       // the first value came (the text or INCR)
  Kind m_pieceKind = Kind::Utf8;  // what the pieces are, after INCR
  bool m_piecesStarted = false;
  std::string m_text;
};

}  // namespace mp
