// What the fuzz targets share: reading an input front to back as the
// arguments of a stream of steps, and stopping on a property that fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace mp::fuzz {

// A property that must hold for every input: when it fails, the input is a
// finding, so the process stops and the fuzzer keeps the input.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

// The input as a stream of small values. Past its end every read gives 0, so
// any input is a complete program of steps.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  [[nodiscard]] bool AtEnd() const { return m_pos >= m_size; }
  std::uint8_t Byte() { return AtEnd() ? 0 : m_data[m_pos++]; }
  // A signed byte: -128 to 127.
  int Signed() { return static_cast<std::int8_t>(Byte()); }
  std::uint16_t U16() {
    const unsigned low = Byte();
    return static_cast<std::uint16_t>(low | (unsigned{Byte()} << 8U));
  }
  std::int32_t I32() {
    const std::uint32_t low = U16();
    return static_cast<std::int32_t>(low | (std::uint32_t{U16()} << 16U));
  }
  // A length byte, at most `max`, then that many bytes (fewer at the end).
  std::string Text(std::size_t max) {
    const std::size_t wanted = Byte() % (max + 1);
    const std::size_t length = wanted < m_size - m_pos ? wanted : m_size - m_pos;
    std::string text(reinterpret_cast<const char*>(m_data + m_pos), length);
    m_pos += length;
    return text;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// The length of the well-formed sequence at `pos`, or 0. Lead bytes and the
// range of the second byte after each:
//   00..7F                   (one byte)
//   C2..DF  80..BF
//   E0      A0..BF           E1..EC, EE..EF  80..BF      ED  80..9F
//   F0      90..BF           F1..F3  80..BF              F4  80..8F
// and every later byte 80..BF.
inline std::size_t WellFormedLength(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned first = byte(0);
  std::size_t length = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (first <= 0x7F) return 1;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - pos < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// Whether every byte of `text` belongs to a well-formed sequence.
inline bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = WellFormedLength(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace mp::fuzz
