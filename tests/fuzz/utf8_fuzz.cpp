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
using mp::fuzz::WellFormedLength;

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
