/*
 * Turns a parsed DefinitionValue into the C++ value a property takes, or throws ValueError with a
 * message for the definition's writer. Each public function first checks the value's kind, then
 * its content. Names are looked up in constant tables through ToNamed, or FindName for font
 * styles, and integers go through Bounded. Nothing is stored between calls.
 */
#include "platform/streaming/property_values.h"

#include <algorithm>
#include <array>

namespace mp {

namespace {

// Limits the numeric form only: 16777215 passes and 16777216 does not. A colour given by name
// returns its table value without this check.
constexpr int kLargestRGB = 0xFFFFFF;
constexpr int kLargestCharset = 255;

constexpr std::array<NamedValue, 26> kColors = {{
    {"clBlack", clBlack},
    {"clMaroon", RGB(128, 0, 0)},
    {"clGreen", clGreen},
    {"clOlive", RGB(128, 128, 0)},
    {"clNavy", RGB(0, 0, 128)},
    {"clPurple", RGB(128, 0, 128)},
    {"clTeal", RGB(0, 128, 128)},
    {"clGray", RGB(128, 128, 128)},
    {"clSilver", RGB(192, 192, 192)},
    {"clRed", RGB(255, 0, 0)},
    {"clLime", RGB(0, 255, 0)},
    {"clYellow", RGB(255, 255, 0)},
    {"clBlue", RGB(0, 0, 255)},
    {"clFuchsia", RGB(255, 0, 255)},
    {"clAqua", RGB(0, 255, 255)},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clBtnHighlight", clBtnHighlight},
}};

// Only names need a row here. ToCharset accepts any number from 0 to 255, so 200 passes although
// no entry has it.
constexpr std::array<NamedValue, 9> kCharsets = {{
    {"ANSI_CHARSET", 0},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", 2},
    {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162},
    {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},
    {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
}};

// Each value must be a bit of its own: ToFontStyles joins them with OR and takes a bit already set
// as a repeated item.
constexpr std::array<NamedValue, 4> kFontStyles = {{
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
}};

// The spelling is exact, so "True" is an unknown boolean.
constexpr std::array<NamedValue, 2> kBooleans = {{{"false", 0}, {"true", 1}}};

// Never returns, and callers count on that: right after the call they read the field that belongs
// to the expected kind.
[[noreturn]] void Expected(const std::string& expected, const DefinitionValue& v) {
  throw ValueError("expected " + expected + ", found " + DescribeKind(v.kind));
}

// Compares whole names, case included. The result points into the caller's table, so it lives as
// long as that table does; nullptr means no match.
const NamedValue* FindName(std::span<const NamedValue> names, const std::string& name) {
  const auto it =
      std::find_if(names.begin(), names.end(), [&](const NamedValue& n) { return name == n.name; });
  return it == names.end() ? nullptr : &*it;
}

std::string Range(std::int64_t min, std::int64_t max) {
  return "from " + std::to_string(min) + " to " + std::to_string(max);
}

// An integer value within [min, max].
int Bounded(const DefinitionValue& v, int min, int max, const std::string& what) {
  // Both ends are allowed. For 300 as a character set the message reads "300 is out of range: a
  // character set goes from 0 to 255".
  if (v.integer < min || v.integer > max) {
    throw ValueError(std::to_string(v.integer) + " is out of range: " + what + " goes " +
                     Range(min, max));
  }
  // The cast cannot change the value, because it already lies between two ints.
  return static_cast<int>(v.integer);
}

}  // namespace

int ToInteger(const DefinitionValue& v, int min, int max) {
  if (v.kind != DefinitionValue::Kind::Integer) Expected("an integer", v);
  return Bounded(v, min, max, "the value");
}

std::string ToText(const DefinitionValue& v) {
  if (v.kind != DefinitionValue::Kind::String) Expected("a \"string\"", v);
  return v.text;
}

bool ToBoolean(const DefinitionValue& v) {
  return ToNamed(v, kBooleans, "boolean") != 0;
}

TColor ToColor(const DefinitionValue& v) {
  // Any kind other than Integer falls through to ToNamed, which reports a value that is not a name
  // as "expected a colour".
  if (v.kind == DefinitionValue::Kind::Integer) return Bounded(v, 0, kLargestRGB, "an RGB value");
  return ToNamed(v, kColors, "colour");
}

int ToCharset(const DefinitionValue& v) {
  if (v.kind == DefinitionValue::Kind::Integer) {
    return Bounded(v, 0, kLargestCharset, "a character set");
  }
  return ToNamed(v, kCharsets, "character set");
}

// An empty set gives 0, no styles. The order of items does not matter, but [fsBold, fsBold] throws
// "fsBold is in the set twice".
TFontStyles ToFontStyles(const DefinitionValue& v) {
  if (v.kind != DefinitionValue::Kind::Set) Expected("a set of font styles like [fsBold]", v);
  TFontStyles styles = 0;
  for (const std::string& item : v.items) {
    const NamedValue* style = FindName(kFontStyles, item);
    if (style == nullptr) throw ValueError("unknown font style '" + item + "'");
    const auto bit = static_cast<TFontStyles>(style->value);
    if ((styles & bit) != 0) throw ValueError(item + " is in the set twice");
    styles |= bit;
  }
  return styles;
}

// The noun follows "a " in one message and "unknown " in the other, so it should start with a
// consonant sound. With "colour", the name clred gives "unknown colour 'clred'".
int ToNamed(const DefinitionValue& v, std::span<const NamedValue> names, const char* noun) {
  if (v.kind != DefinitionValue::Kind::Name) Expected(std::string("a ") + noun, v);
  const NamedValue* found = FindName(names, v.text);
  if (found == nullptr) throw ValueError(std::string("unknown ") + noun + " '" + v.text + "'");
  return found->value;
}

}  // namespace mp
