// The SDL host's logical units against buffer pixels, and the guard SDL's
// Wayland keyboard goes through: both without a display.
#include "platform/host/sdl/pixel_scale.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <climits>

#include "platform/host/sdl/xkb_layout_guard.h"

namespace mp {
namespace {

TEST(PixelScale, FollowsTheBufferOfTheWindow) {
  struct Case {
    TSize logical, pixels;
    TPoint pointer, pointerInPixels;
    TSize client, clientInUnits;
    int pixelsPerInch = 0;
  };
  const Case cases[] = {
      {{854, 601}, {854, 601}, {10, 11}, {10, 11}, {854, 601}, {854, 601}, 96},
      // Scale 2: a pointer position is a whole unit, its top-left pixel;
      // an odd pixel size takes one more unit.
      {{427, 301}, {854, 602}, {50, 75}, {100, 150}, {854, 601}, {427, 301}, 192},
      // Outside the window while captured: towards the top-left still.
      {{427, 301}, {854, 602}, {-3, -1}, {-6, -2}, {1, 2}, {1, 1}, 192},
      // A fractional scale (an output at 1.5 through a viewport).
      {{400, 300}, {600, 450}, {3, 5}, {4, 7}, {641, 450}, {428, 300}, 144},
      // SDL without a size yet: scale 1.
      {{0, 0}, {854, 601}, {7, 8}, {7, 8}, {9, 9}, {9, 9}, 96},
  };
  for (const Case& c : cases) {
    const PixelScale s = PixelScale::Of(c.logical, c.pixels);
    EXPECT_EQ(s.ToPixels(c.pointer), c.pointerInPixels) << c.pixels.Width;
    EXPECT_EQ(s.ToLogical(c.client), c.clientInUnits) << c.pixels.Width;
    EXPECT_EQ(s.PixelsPerInch(), c.pixelsPerInch) << c.pixels.Width;
  }
}

TEST(PixelScale, ExtremeValuesStayInRange) {
  const PixelScale s = PixelScale::Of({1, 1}, {INT_MAX, INT_MAX});
  EXPECT_EQ(s.ToPixels(TPoint{INT_MAX, INT_MIN}), (TPoint{INT_MAX, INT_MIN}));
  EXPECT_EQ(s.ToLogical(TSize{INT_MAX, 0}).Height, 0);
  EXPECT_GT(s.PixelsPerInch(), 96);
}

// A key with a symbol in each of two layouts and one with a single layout,
// and no layout names: what a virtual keyboard's keymap looks like to SDL.
constexpr const char* kTwoLayouts = R"(xkb_keymap {
  xkb_keycodes "k" { minimum = 8; maximum = 16; <K1> = 10; <K2> = 11; };
  xkb_types "t" { type "ONE_LEVEL" { modifiers = none; level_name[Level1] = "Any"; }; };
  xkb_compat "c" { };
  xkb_symbols "s" { key <K1> { symbols[Group1] = [ a ], symbols[Group2] = [ b ] }; key <K2> { [ c ] }; };
};)";

TEST(XkbLayoutGuard, AnUnknownLayoutReadsTheFirst) {
  ASSERT_TRUE(XkbLayoutGuardInPlace());
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
  ASSERT_NE(context, nullptr);
  xkb_keymap* keymap =
      xkb_keymap_new_from_string(context, kTwoLayouts, XKB_KEYMAP_FORMAT_TEXT_V1, {});
  ASSERT_NE(keymap, nullptr);
  struct Case {
    xkb_keycode_t key;
    xkb_layout_index_t layout;
    xkb_keysym_t sym;
  };
  // Past the key's layouts the library wraps, as it always does; the
  // unknown layout of a key of one layout read past its end.
  const Case cases[] = {{10, 0, XKB_KEY_a},
                        {10, 1, XKB_KEY_b},
                        {10, 2, XKB_KEY_a},
                        {10, XKB_LAYOUT_INVALID, XKB_KEY_a},
                        {10, 0x80000000U, XKB_KEY_a},
                        {11, 1, XKB_KEY_c},
                        {11, XKB_LAYOUT_INVALID, XKB_KEY_c}};
  for (const Case& c : cases) {
    const xkb_keysym_t* syms = nullptr;
    ASSERT_EQ(xkb_keymap_key_get_syms_by_level(keymap, c.key, c.layout, 0, &syms), 1)
        << c.key << " " << c.layout;
    EXPECT_EQ(syms[0], c.sym) << c.key << " " << c.layout;
  }
  const xkb_keysym_t* syms = nullptr;
  EXPECT_EQ(xkb_keymap_key_get_syms_by_level(nullptr, 10, 0, 0, &syms), 0);
  EXPECT_EQ(syms, nullptr);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
}

}  // namespace
}  // namespace mp
