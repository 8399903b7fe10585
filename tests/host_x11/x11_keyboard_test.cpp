// The X11 host's keyboard on keymaps built from layout names, as the server
// would hand them over: keys, typed text, the chord rule, Compose and repeat.
// Key codes are the server's evdev ones (38 is the key marked A).
#include "platform/host/x11/x11_keyboard.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/x11/x11_compose.h"
#include "platform/host/x11/x11_keys.h"

namespace mp {
namespace {

// Key codes by the US key printed on them.
constexpr xcb_keycode_t kEsc = 9, k1 = 10, kMinus = 20, kEqual = 21, kTab = 23, kQ = 24, kE = 26,
                        kZ_de = 29, kO = 32, kEnter = 36, kCtrlL = 37, kA = 38, kShiftL = 50,
                        kZ = 52, kC = 54, kPeriod = 60, kShiftR = 62, kAltL = 64, kKp8 = 80,
                        kKpDecimal = 91, kRightAlt = 108;

// A key event's state bits.
constexpr std::uint16_t kShift = XCB_MOD_MASK_SHIFT, kCtrl = XCB_MOD_MASK_CONTROL,
                        kMod1 = XCB_MOD_MASK_1, kNumLock = XCB_MOD_MASK_2, kLevel3 = XCB_MOD_MASK_5,
                        kSecondGroup = 1U << 13U;

std::unique_ptr<X11Keyboard> KeyboardOf(const char* layout, const char* options = "") {
  // The tests' own Compose table, whatever the machine's user has.
  setenv("XCOMPOSEFILE", MIXPAINT_TEST_COMPOSE_FILE, 1);
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names{"evdev", "pc105", layout, "", options};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  EXPECT_NE(keymap, nullptr) << layout;
  std::unique_ptr<X11Keyboard> keyboard =
      keymap != nullptr ? X11Keyboard::ForKeymap(keymap, "en_US.UTF-8") : nullptr;
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  return keyboard;
}

TEST(X11Keyboard, OnePress) {
  struct Case {
    const char* layout;
    xcb_keycode_t code;
    std::uint16_t state;
    Key key;
    const char* text;
    unsigned mods;
  };
  const Case cases[] = {
      {"us", kA, 0, Key::A, "a", 0},
      {"us", kA, kShift, Key::A, "A", kModShift},
      {"us", k1, 0, Key::D1, "1", 0},
      {"us", k1, kShift, Key::D1, "!", kModShift},
      {"us", kMinus, 0, Key::Minus, "-", 0},
      // Keys that go by their key alone.
      {"us", kTab, 0, Key::Tab, "", 0},
      {"us", kTab, kShift, Key::Tab, "", kModShift},
      {"us", kEnter, 0, Key::Enter, "", 0},
      {"us", kEsc, 0, Key::Escape, "", 0},
      // The keypad follows Num Lock.
      {"us", kKp8, kNumLock, Key::NumPad8, "8", 0},
      {"us", kKp8, 0, Key::Up, "", 0},
      {"us", kKpDecimal, kNumLock, Key::Decimal, ".", 0},
      {"us", kKpDecimal, 0, Key::Delete, "", 0},
      // Ctrl and Alt chords never type.
      {"us", kA, kCtrl, Key::A, "", kModCtrl},
      {"us", kA, kMod1, Key::A, "", kModAlt},
      {"us", kA, kCtrl | kShift, Key::A, "", kModCtrl | kModShift},
      // No Latin letters: the key's place names it, its letter is typed.
      {"ru", kA, 0, Key::A, "ф", 0},
      {"ru", kA, kCtrl, Key::A, "", kModCtrl},
      {"ru", kC, kCtrl, Key::C, "", kModCtrl},
      {"ru", kPeriod, 0, Key::None, "ю", 0},
      // Latin letters elsewhere: the letter names it.
      {"de", kZ, 0, Key::Y, "y", 0},
      {"de", kZ_de, 0, Key::Z, "z", 0},
      {"de", kMinus, 0, Key::None, "ß", 0},
      {"fr", k1, 0, Key::D1, "&", 0},
      // Two layouts: the event's group picks one.
      {"us,ru", kA, 0, Key::A, "a", 0},
      {"us,ru", kA, kSecondGroup, Key::A, "ф", 0},
      {"us,ru", kA, kSecondGroup | kCtrl, Key::A, "", kModCtrl},
  };
  for (const Case& c : cases) {
    std::unique_ptr<X11Keyboard> keyboard = KeyboardOf(c.layout);
    ASSERT_NE(keyboard, nullptr);
    const X11Keyboard::Keystroke k = keyboard->Press(c.code, c.state, 0);
    const std::string where = std::string(c.layout) + " key " + std::to_string(c.code) + " state " +
                              std::to_string(c.state);
    EXPECT_EQ(k.key, c.key) << where;
    EXPECT_EQ(k.text, c.text) << where;
    EXPECT_EQ(k.mods, c.mods) << where;
    EXPECT_FALSE(k.repeat) << where;
  }
}

// Presses and releases in order, each with the text it must type.
struct Step {
  bool press;
  xcb_keycode_t code;
  std::uint16_t state;
  const char* text = "";
  int mods = -1;  // KeyMod bits, checked where not -1
};
constexpr bool kDown = true;
constexpr bool kUp = false;

TEST(X11Keyboard, Sequences) {
  struct Case {
    const char* what;
    const char* layout;
    const char* options;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      // The right Alt types and is no Alt; the left one makes a chord.
      {"AltGr types", "de", "", {{kDown, kRightAlt, 0, "", 0}, {kDown, kQ, kLevel3, "@", 0}}},
      {"the right Alt types under us",
       "us",
       "",
       {{kDown, kRightAlt, 0, "", 0}, {kDown, kA, kMod1, "a", 0}}},
      {"the left Alt makes a chord",
       "us",
       "",
       {{kDown, kAltL, 0, "", kModAlt}, {kDown, kA, kMod1, "", kModAlt}}},
      {"dead acute + e", "de", "", {{kDown, kEqual, 0, ""}, {kUp, kEqual, 0}, {kDown, kE, 0, "é"}}},
      {"dead acute twice", "de", "", {{kDown, kEqual, 0, ""}, {kDown, kEqual, 0, "´"}}},
      {"a cancelled sequence types nothing, the next key types",
       "de",
       "",
       {{kDown, kEqual, 0, ""}, {kDown, kQ, 0, ""}, {kDown, kE, 0, "e"}}},
      {"Shift inside a sequence",
       "de",
       "",
       {{kDown, kEqual, 0, ""},
        {kDown, kShiftL, 0, ""},
        {kUp, kShiftL, kShift},
        {kDown, kE, 0, "é"}}},
      {"Compose key sequence",
       "us",
       "compose:ralt",
       {{kDown, kRightAlt, 0, ""},
        {kUp, kRightAlt, 0},
        {kDown, kO, 0, ""},
        {kDown, kC, 0, "©"},
        {kDown, kC, 0, "c"}}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<X11Keyboard> keyboard = KeyboardOf(c.layout, c.options);
    ASSERT_NE(keyboard, nullptr);
    int n = 0;
    for (const Step& step : c.steps) {
      ++n;
      if (step.press) {
        const X11Keyboard::Keystroke k = keyboard->Press(step.code, step.state, 0);
        EXPECT_EQ(k.text, step.text) << c.what << ", step " << n;
        if (step.mods >= 0) {
          EXPECT_EQ(k.mods, static_cast<unsigned>(step.mods)) << c.what << ", step " << n;
        }
      } else {
        EXPECT_EQ(keyboard->Release(step.code, step.state, 0).text, "") << c.what << ", step " << n;
      }
    }
  }
}

TEST(X11Keyboard, HeldKeyRepeatsUntilReleased) {
  std::unique_ptr<X11Keyboard> keyboard = KeyboardOf("us");
  ASSERT_NE(keyboard, nullptr);
  EXPECT_FALSE(keyboard->Press(kA, 0, 0).repeat);
  const X11Keyboard::Keystroke again = keyboard->Press(kA, 0, 30);
  EXPECT_TRUE(again.repeat);
  EXPECT_EQ(again.text, "a");
  EXPECT_FALSE(keyboard->Release(kA, 0, 40).repeat);
  EXPECT_FALSE(keyboard->Press(kA, 0, 50).repeat);
  // Focus lost with the key down: its next press is a new one.
  keyboard->Reset();
  EXPECT_FALSE(keyboard->Press(kA, 0, 60).repeat);
}

TEST(X11Keyboard, ModifierKeysCarryTheirOwnBit) {
  std::unique_ptr<X11Keyboard> keyboard = KeyboardOf("us");
  ASSERT_NE(keyboard, nullptr);
  const X11Keyboard::Keystroke shift = keyboard->Press(kShiftL, 0, 0);
  EXPECT_EQ(shift.key, Key::Shift);
  EXPECT_EQ(shift.mods, kModShift);
  EXPECT_EQ(keyboard->Modifiers(), kModShift);
  // Both Shifts down, one let go: Shift is still held.
  keyboard->Press(kShiftR, kShift, 0);
  EXPECT_EQ(keyboard->Release(kShiftL, kShift, 0).mods, kModShift);
  EXPECT_EQ(keyboard->Release(kShiftR, kShift, 0).mods, 0U);
  EXPECT_EQ(keyboard->Modifiers(), 0U);
  EXPECT_EQ(keyboard->Press(kCtrlL, 0, 0).mods, kModCtrl);
  EXPECT_EQ(keyboard->Modifiers(), kModCtrl);
  keyboard->Reset();
  EXPECT_EQ(keyboard->Modifiers(), 0U);
}

TEST(X11Keyboard, ResetForgetsASequence) {
  std::unique_ptr<X11Keyboard> keyboard = KeyboardOf("de");
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->Press(kEqual, 0, 0).text, "");
  keyboard->Reset();
  EXPECT_EQ(keyboard->Press(kE, 0, 0).text, "e");
}

TEST(X11Keys, PlacesOfTheUsKeyboard) {
  EXPECT_EQ(KeyAtPlace("AC01"), Key::A);
  EXPECT_EQ(KeyAtPlace("AD10"), Key::P);
  EXPECT_EQ(KeyAtPlace("AB07"), Key::M);
  EXPECT_EQ(KeyAtPlace("AE10"), Key::D0);
  for (const char* none : {"AB08", "AE11", "AC00", "TLDE", "AC1", "AC0x", "", "LFSH"}) {
    EXPECT_EQ(KeyAtPlace(none), Key::None) << none;
  }
  EXPECT_EQ(KeyAtPlace(nullptr), Key::None);
}

TEST(X11Compose, LocaleOfTheEnvironment) {
  EXPECT_EQ(ComposeLocale("de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"), "de_DE.UTF-8");
  EXPECT_EQ(ComposeLocale("", "ru_RU.UTF-8", "fr_FR.UTF-8"), "ru_RU.UTF-8");
  EXPECT_EQ(ComposeLocale(nullptr, nullptr, "fr_FR.UTF-8"), "fr_FR.UTF-8");
  EXPECT_EQ(ComposeLocale(nullptr, "", nullptr), "C");
}

}  // namespace
}  // namespace mp
