// UTF-8 to code points and back; an invalid byte decodes as one U+FFFD.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mp {

std::vector<char32_t> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(char32_t ch);
std::string EncodeUtf8(const std::u32string& text);

}  // namespace mp
