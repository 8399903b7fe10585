// UTF-8 decoding on any bytes, against a validator written from the table of
// well-formed byte sequences: each step takes a whole well-formed sequence or
// one byte as U+FFFD, decoding and encoding undo each other on valid text,
// and every Unicode scalar value encodes to a sequence that decodes back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/utf8.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using mp::fuzz::Require;

// The length of the well-formed sequence at `pos`, or 0. Lead bytes and the
// range of the second byte after each:
//   00..7F                   (one byte)
//   C2..DF  80..BF
//   E0      A0..BF           E1..EC, EE..EF  80..BF      ED  80..9F
//   F0      90..BF           F1..F3  80..BF              F4  80..8F
// and every later byte 80..BF.
std::size_t WellFormedLength(std::string_view text, std::size_t pos) {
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

bool IsScalarValue(char32_t code) {
  return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

void CheckDecoding(std::string_view text) {
  std::vector<char32_t> steps;
  bool valid = true;
  for (std::size_t pos = 0; pos < text.size();) {
    const mp::Utf8Step step = mp::DecodeUtf8At(text, pos);
    const std::size_t expected = WellFormedLength(text, pos);
    Require(IsScalarValue(step.code), "a step decodes to a scalar value");
    if (expected == 0) {
      Require(step.length == 1 && step.code == mp::kReplacementCharacter,
              "a byte that starts no well-formed sequence is U+FFFD of one byte");
      valid = false;
    } else {
      Require(step.length == expected, "a step takes the whole well-formed sequence");
      Require(mp::EncodeUtf8(step.code) == text.substr(pos, step.length),
              "a well-formed sequence is the encoding of what it decodes to");
    }
    steps.push_back(step.code);
    pos += step.length;
  }
  Require(mp::DecodeUtf8(text) == steps, "DecodeUtf8 gives the steps of DecodeUtf8At");
  std::vector<char32_t> visited;
  mp::ForEachCodePoint(text, [&](char32_t code) { visited.push_back(code); });
  Require(visited == steps, "ForEachCodePoint visits the steps of DecodeUtf8At");

  const std::string encoded = mp::EncodeUtf8(std::u32string(steps.begin(), steps.end()));
  Require(valid == (encoded == text), "encoding the decoded text gives back exactly valid text");
  Require(mp::DecodeUtf8(encoded) == steps, "the encoded text decodes to the same code points");
}

// Every four bytes as a scalar value: encoded, it is well-formed and decodes
// back to itself in one step.
void CheckEncoding(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    const std::uint32_t bits = data[i] | (std::uint32_t{data[i + 1]} << 8U) |
                               (std::uint32_t{data[i + 2]} << 16U) |
                               (std::uint32_t{data[i + 3]} << 24U);
    char32_t code = bits % 0x110000;
    if (!IsScalarValue(code)) code -= 0x800;  // a surrogate moves below them
    const std::string encoded = mp::EncodeUtf8(code);
    const std::size_t length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    Require(encoded.size() == length, "a scalar value encodes to the shortest form");
    Require(WellFormedLength(encoded, 0) == length, "an encoded scalar value is well-formed");
    const mp::Utf8Step step = mp::DecodeUtf8At(encoded, 0);
    Require(step.code == code && step.length == length, "an encoded scalar value decodes back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckDecoding(mp::fuzz::AsText(data, size));
  CheckEncoding(data, size);
  return 0;
}
