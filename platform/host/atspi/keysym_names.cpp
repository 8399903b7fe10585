/*
 * Gives the text for an X keysym by the first of three steps that fits. A keysym that stands for a
 * character becomes that character's UTF-8 by arithmetic alone. What is left is looked up by
 * binary search in a constant table of key names, and a keysym found nowhere gives the empty
 * string.
 */
#include "platform/host/atspi/keysym_names.h"

#include <algorithm>
#include <array>

#include "platform/graphics/utf8.h"

namespace mp {

namespace {

// A row added out of order can hide itself and its neighbours from the search.
struct Named {
  std::uint32_t keysym;
  const char* name;
};

// In keysym order, for a binary search.
constexpr std::array kNames{
    Named{0xfe03, "ISO_Level3_Shift"},
    Named{0xff08, "BackSpace"},
    Named{0xff09, "Tab"},
    Named{0xff0b, "Clear"},
    Named{0xff0d, "Return"},
    Named{0xff13, "Pause"},
    Named{0xff14, "Scroll_Lock"},
    Named{0xff1b, "Escape"},
    Named{0xff50, "Home"},
    Named{0xff51, "Left"},
    Named{0xff52, "Up"},
    Named{0xff53, "Right"},
    Named{0xff54, "Down"},
    Named{0xff55, "Prior"},
    Named{0xff56, "Next"},
    Named{0xff57, "End"},
    Named{0xff61, "Print"},
    Named{0xff63, "Insert"},
    Named{0xff67, "Menu"},
    Named{0xff7f, "Num_Lock"},
    Named{0xff8d, "KP_Enter"},
    Named{0xff95, "KP_Home"},
    Named{0xff96, "KP_Left"},
    Named{0xff97, "KP_Up"},
    Named{0xff98, "KP_Right"},
    Named{0xff99, "KP_Down"},
    Named{0xff9a, "KP_Prior"},
    Named{0xff9b, "KP_Next"},
    Named{0xff9c, "KP_End"},
    Named{0xff9d, "KP_Begin"},
    Named{0xff9e, "KP_Insert"},
    Named{0xff9f, "KP_Delete"},
    Named{0xffaa, "KP_Multiply"},
    Named{0xffab, "KP_Add"},
    Named{0xffad, "KP_Subtract"},
    Named{0xffae, "KP_Decimal"},
    Named{0xffaf, "KP_Divide"},
    Named{0xffb0, "KP_0"},
    Named{0xffb1, "KP_1"},
    Named{0xffb2, "KP_2"},
    Named{0xffb3, "KP_3"},
    Named{0xffb4, "KP_4"},
    Named{0xffb5, "KP_5"},
    Named{0xffb6, "KP_6"},
    Named{0xffb7, "KP_7"},
    Named{0xffb8, "KP_8"},
    Named{0xffb9, "KP_9"},
    Named{0xffbe, "F1"},
    Named{0xffbf, "F2"},
    Named{0xffc0, "F3"},
    Named{0xffc1, "F4"},
    Named{0xffc2, "F5"},
    Named{0xffc3, "F6"},
    Named{0xffc4, "F7"},
    Named{0xffc5, "F8"},
    Named{0xffc6, "F9"},
    Named{0xffc7, "F10"},
    Named{0xffc8, "F11"},
    Named{0xffc9, "F12"},
    Named{0xffe1, "Shift_L"},
    Named{0xffe2, "Shift_R"},
    Named{0xffe3, "Control_L"},
    Named{0xffe4, "Control_R"},
    Named{0xffe5, "Caps_Lock"},
    Named{0xffe9, "Alt_L"},
    Named{0xffea, "Alt_R"},
    Named{0xffeb, "Super_L"},
    Named{0xffec, "Super_R"},
    Named{0xffff, "Delete"},
};

}  // namespace

std::string KeysymName(std::uint32_t keysym) {
  // Latin-1 keysyms are their characters; 0x01000000 + a code point is any other.
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
    // 0xe9 gives é, two bytes in UTF-8. The control codes 0x7f to 0x9f drop through to the table,
    // whose first row is 0xfe03, and come back empty.
    return EncodeUtf8(static_cast<char32_t>(keysym));
  }
  // 0x010020ac less 0x01000000 is 0x20ac, the euro sign. Offsets below 0x100 are not taken here,
  // so 0x010000e9 ends up empty.
  if (keysym >= 0x01000100 && keysym <= 0x0110ffff) {
    return EncodeUtf8(static_cast<char32_t>(keysym - 0x01000000));
  }
  // Finds the first row not below the keysym, which may belong to another key: 0xff0c lands on
  // 0xff0d, Return. Hence the equality check below, made only after the test for the end, which
  // must not be read.
  const auto* found = std::lower_bound(
      kNames.begin(), kNames.end(), keysym,
      [](const Named& named, std::uint32_t wanted) { return named.keysym < wanted; });
  return found != kNames.end() && found->keysym == keysym ? found->name : "";
}

}  // namespace mp
