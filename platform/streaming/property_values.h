// What a definition's values mean to the properties that take them: integers
// within a range, text, true/false, colours, character sets, font styles and
// named enumeration values. Each conversion throws ValueError saying what
// was expected and what was found.
#pragma once

#include <span>
#include <stdexcept>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/streaming/definition_syntax.h"

namespace mp {

class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct NamedValue {
  const char* name;
  int value;
};

[[nodiscard]] int ToInteger(const DefinitionValue& v, int min, int max);
[[nodiscard]] std::string ToText(const DefinitionValue& v);
[[nodiscard]] bool ToBoolean(const DefinitionValue& v);
// A colour name (clBtnFace, clRed...) or a plain RGB value 0 to 16777215.
[[nodiscard]] TColor ToColor(const DefinitionValue& v);
// A character set name (DEFAULT_CHARSET...) or a number 0 to 255.
[[nodiscard]] int ToCharset(const DefinitionValue& v);
// A set of fsBold, fsItalic, fsUnderline, fsStrikeOut.
[[nodiscard]] TFontStyles ToFontStyles(const DefinitionValue& v);
// One of `names`; `noun` says what they are in messages ("scroll bar kind").
[[nodiscard]] int ToNamed(const DefinitionValue& v, std::span<const NamedValue> names,
                          const char* noun);

}  // namespace mp
