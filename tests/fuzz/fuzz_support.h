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

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace mp::fuzz
