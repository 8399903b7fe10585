// The SDL host's translations that need no display: keys, modifiers and
// events into the platform's, the frame and work-area rules, and Xft.dpi
// values.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "platform/host/sdl/sdl_events.h"
#include "platform/host/sdl/sdl_key_stroke.h"
#include "platform/host/sdl/sdl_keys.h"
#include "platform/host/window_frame.h"
#include "platform/host/work_area.h"

namespace mp {
namespace {

// Builds a key as SDL describes it: sym is what the active layout puts on the key, scancode is its
// place on the keyboard. The tests set the two apart on purpose, since the translation has to
// weigh one against the other; mod matters in the table below just for the keypad, where KMOD_NUM
// selects the digit.
SDL_Keysym Keysym(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.sym = sym;
  k.scancode = scancode;
  k.mod = mod;
  return k;
}

// A Latin letter in sym wins over the place, and a letter's or digit's place decides when sym is
// something else. So SDLK_y on the Z place gives 'Y', while an ampersand on the 1 place gives '1'.
// Punctuation places have no such fallback: SDLK_MINUS gives 189, but 0x00DF on that same place
// gives 0.
TEST(SdlKeys, TableGivesVirtualKeys) {
  struct Case {
    SDL_Keysym keysym;
    int code;
  };
  // Letters and digits have their ASCII value as code, and left and right modifier keys share one
  // code. Keypad 8 is 104 with Num Lock and 38 without it, the same code as the Up arrow; the
  // keypad period without it is 46, the same as Delete.
  const Case cases[] = {
      {Keysym(SDLK_a, SDL_SCANCODE_A), 'A'},
      {Keysym(SDLK_z, SDL_SCANCODE_Z), 'Z'},
      {Keysym(SDLK_0, SDL_SCANCODE_0), '0'},
      {Keysym(SDLK_9, SDL_SCANCODE_9), '9'},
      // A layout moves letters: the key that types "y" is Y.
      {Keysym(SDLK_y, SDL_SCANCODE_Z), 'Y'},
      // A layout without Latin letters: the key's place decides.
      {Keysym(0x0444, SDL_SCANCODE_A), 'A'},
      {Keysym(SDLK_AMPERSAND, SDL_SCANCODE_1), '1'},
      {Keysym(0x00E0, SDL_SCANCODE_0), '0'},
      {Keysym(SDLK_TAB, SDL_SCANCODE_TAB), 9},
      {Keysym(SDLK_RETURN, SDL_SCANCODE_RETURN), 13},
      {Keysym(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), 13},
      {Keysym(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), 8},
      {Keysym(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), 27},
      {Keysym(SDLK_SPACE, SDL_SCANCODE_SPACE), 32},
      {Keysym(SDLK_UP, SDL_SCANCODE_UP), 38},
      {Keysym(SDLK_DOWN, SDL_SCANCODE_DOWN), 40},
      {Keysym(SDLK_LEFT, SDL_SCANCODE_LEFT), 37},
      {Keysym(SDLK_RIGHT, SDL_SCANCODE_RIGHT), 39},
      {Keysym(SDLK_HOME, SDL_SCANCODE_HOME), 36},
      {Keysym(SDLK_END, SDL_SCANCODE_END), 35},
      {Keysym(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP), 33},
      {Keysym(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN), 34},
      {Keysym(SDLK_INSERT, SDL_SCANCODE_INSERT), 45},
      {Keysym(SDLK_DELETE, SDL_SCANCODE_DELETE), 46},
      {Keysym(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), 16},
      {Keysym(SDLK_RCTRL, SDL_SCANCODE_RCTRL), 17},
      {Keysym(SDLK_LALT, SDL_SCANCODE_LALT), 18},
      {Keysym(SDLK_F1, SDL_SCANCODE_F1), 112},
      {Keysym(SDLK_F12, SDL_SCANCODE_F12), 123},
      {Keysym(SDLK_MINUS, SDL_SCANCODE_MINUS), 189},
      // The keypad's digits depend on Num Lock.
      {Keysym(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM), 104},
      {Keysym(SDLK_KP_8, SDL_SCANCODE_KP_8), 38},
      {Keysym(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD), 46},
      // Keys the platform has no code for.
      {Keysym(SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP), 0},
      {Keysym(0x00DF, SDL_SCANCODE_MINUS), 0},
  };
  for (const Case& c : cases) {
    // KeyFromSdl picks the Key and KeyCode turns it into its number, so an unknown key must pass
    // through both steps and come out as 0.
    EXPECT_EQ(KeyCode(KeyFromSdl(c.keysym)), c.code)
        << "sym " << c.keysym.sym << " scancode " << c.keysym.scancode;
  }
}

TEST(SdlKeys, ModifiersEitherSide) {
  EXPECT_EQ(ModsFromSdl(KMOD_NONE), 0U);
  EXPECT_EQ(ModsFromSdl(KMOD_RSHIFT), unsigned{kModShift});
  // Here the right Alt counts as Alt. Text events treat it differently: TextCarriesTheChordHeld
  // expects no Alt for it, so the AltGr exception must not be moved into ModsFromSdl.
  EXPECT_EQ(ModsFromSdl(KMOD_LCTRL | KMOD_RALT), kModCtrl | kModAlt);
  // Lock keys are no modifiers.
  EXPECT_EQ(ModsFromSdl(KMOD_NUM | KMOD_CAPS), 0U);
}

// With the default scancode the place is unknown, so sym alone has to name the key. Cases that
// rely on the place pass a scancode.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0,
                   SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL wraps every window change in the one type SDL_WINDOWEVENT; the kind is in window.event, and
// windowID says which window it concerns.
SDL_Event WindowEvent(Uint8 what, Uint32 windowId) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = windowId;
  return e;
}

// SDL's mouse events have no modifier field, so the translator has to remember the modifiers of
// the last key event. The order of the calls is therefore part of the test: the Shift press must
// go through the same translator before the click.
TEST(SdlEvents, MouseCarriesModifiersOfTheKeysBeforeIt) {
  SdlEventTranslator t;
  ASSERT_TRUE(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT)));
  // Coordinates outside the window arrive as they are (a captured drag).
  const auto down = t.Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, -5, 700));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, HostEvent::Type::MouseDown);
  EXPECT_EQ(down->button, mbRight);
  EXPECT_EQ(down->x, -5);
  EXPECT_EQ(down->y, 700);
  EXPECT_EQ(down->mods, unsigned{kModShift});
  // The release arrives with KMOD_NONE, which replaces the remembered Shift; the motion after it
  // must then report 0.
  ASSERT_TRUE(t.Translate(KeyEvent(SDL_KEYUP, SDLK_LSHIFT, KMOD_NONE)));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 10;
  move.motion.y = 20;
  const auto moved = t.Translate(move);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->type, HostEvent::Type::MouseMove);
  EXPECT_EQ(moved->mods, 0U);
  EXPECT_EQ(t.Translate(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 2))->button, mbMiddle);
  // The side buttons mean nothing to the platform.
  EXPECT_FALSE(t.Translate(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 2)));
}

// Fills the precise float fields and leaves the integer x and y unset, because a fraction of a
// notch shows just in the former. The pointer position 30, 40 is fixed so that the test can check
// it is passed on.
SDL_Event WheelEvent(float x, float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseX = x;
  e.wheel.preciseY = y;
  e.wheel.direction = direction;
  e.wheel.mouseX = 30;
  e.wheel.mouseY = 40;
  return e;
}

// Fine wheels and touchpads report fractions of a notch: they add up, per
// axis, to whole notches, and nothing acts on less than one.
TEST(SdlEvents, WheelAddsUpToWholeNotches) {
  // One translator takes all the events up to the flipped wheel, as the sums live in it.
  // Vertically 0.4 + 0.4 + 0.4 = 1.2 gives one notch and keeps 0.2; horizontally -0.5 - 0.6 = -1.1
  // gives -1 and keeps -0.1. The first two events reach no whole notch on either axis and so yield
  // no event.
  SdlEventTranslator t;
  ASSERT_TRUE(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT)));
  EXPECT_FALSE(t.Translate(WheelEvent(0, 0.4F)));
  EXPECT_FALSE(t.Translate(WheelEvent(-0.5F, 0.4F)));
  const auto first = t.Translate(WheelEvent(-0.6F, 0.4F));  // 1.2 up, 1.1 left
  ASSERT_TRUE(first);
  EXPECT_EQ(first->type, HostEvent::Type::Wheel);
  EXPECT_EQ(first->wheelX, -1);
  EXPECT_EQ(first->wheelY, 1);
  EXPECT_EQ(first->x, 30);
  EXPECT_EQ(first->y, 40);
  EXPECT_EQ(first->mods, unsigned{kModShift});
  // The 0.2 left over counts towards the next notch, the other way too.
  const auto back = t.Translate(WheelEvent(0, -2.3F));
  ASSERT_TRUE(back);
  // 0.2 - 2.3 = -2.1, cut towards zero to -2; rounding down would give -3. The -0.1 left on the
  // other axis is less than a notch, so wheelX is 0.
  EXPECT_EQ(back->wheelY, -2);
  EXPECT_EQ(back->wheelX, 0);
  // A flipped wheel reports the other way round.
  EXPECT_EQ(SdlEventTranslator{}.Translate(WheelEvent(0, -3, SDL_MOUSEWHEEL_FLIPPED))->wheelY, 3);
  // Values no wheel gives come to something bounded, or to nothing.
  EXPECT_EQ(SdlEventTranslator{}.Translate(WheelEvent(0, 1e30F))->wheelY, 1000);
  // Infinity and NaN must give no event, whereas the finite 1e30 is held to 1000 notches.
  // Converting such a float to int is undefined in C++, so the check has to come before the
  // conversion. A new translator for each value keeps earlier remainders out of the result.
  EXPECT_FALSE(
      SdlEventTranslator{}.Translate(WheelEvent(std::numeric_limits<float>::infinity(), 0)));
  EXPECT_FALSE(
      SdlEventTranslator{}.Translate(WheelEvent(std::numeric_limits<float>::quiet_NaN(), 0)));
}

TEST(SdlEvents, KeysTextAndRepeat) {
  SdlEventTranslator t;
  const auto first = t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_UP, KMOD_NONE));
  const auto again = t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_UP, KMOD_NONE, 1));
  const auto up = t.Translate(KeyEvent(SDL_KEYUP, SDLK_UP, KMOD_NONE));
  // All three are optionals and are dereferenced below, so an empty one has to end the test here.
  ASSERT_TRUE(first && again && up);
  EXPECT_EQ(first->type, HostEvent::Type::KeyDown);
  EXPECT_EQ(first->key, Key::Up);
  EXPECT_FALSE(first->repeat);
  EXPECT_TRUE(again->repeat);
  EXPECT_EQ(up->type, HostEvent::Type::KeyUp);
  EXPECT_EQ(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL))->mods, unsigned{kModCtrl});
  // A key without a platform code gives no event at all, rather than a KeyDown with Key::None.
  EXPECT_FALSE(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_VOLUMEUP, KMOD_NONE)));

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The literal is split because a hex escape takes in every hex digit that follows: written
  // together, \xA9 and 1 would be read as the single escape \xA91. The bytes meant are C3 A9 31.
  std::snprintf(text.text.text, sizeof text.text.text, "%s",
                "\xC3\xA9"
                "1");
  const auto typed = t.Translate(text);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->type, HostEvent::Type::Text);
  EXPECT_EQ(typed->text,
            "\xC3\xA9"
            "1");
  // A terminator in the first byte makes the text empty, and empty text must not become a Text
  // event.
  text.text.text[0] = '\0';
  EXPECT_FALSE(t.Translate(text));
}

// SDL's text events carry no modifiers either, so they come from the key press before them. Ctrl
// of either side and the left Alt are kept; the right Alt is dropped, also with Shift held,
// because the text it produces is ordinary typing.
TEST(SdlEvents, TextCarriesTheChordHeld) {
  struct Case {
    Uint16 mod;
    unsigned textMods;
  };
  const Case cases[] = {
      {KMOD_LCTRL, kModCtrl},       {KMOD_RCTRL, kModCtrl},
      {KMOD_LALT, kModAlt},         {KMOD_RALT, 0},  // AltGr, which types characters
      {KMOD_LSHIFT | KMOD_RALT, 0}, {KMOD_NONE, 0},
  };
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // D1 84 is the UTF-8 form of U+0444, the same letter the key event below carries as its sym.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xD1\x84");
  for (const Case& c : cases) {
    // Made anew for each case, so that no chord is remembered from the case before.
    SdlEventTranslator t;
    // A Cyrillic layout's key A: no Latin letter, so the key's place names it.
    const auto down = t.Translate(KeyEvent(SDL_KEYDOWN, 0x444, c.mod, 0, SDL_SCANCODE_A));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->key, Key::A);
    const auto typed = t.Translate(text);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->mods, c.textMods) << c.mod;
  }
}

TEST(SdlEvents, WindowEventsOfThisWindowOnly) {
  SdlEventTranslator t;
  // From here on window events count just for window 7; each case is sent again with the id 8 and
  // must then give nothing.
  t.SetWindowId(7);
  struct Case {
    Uint8 what = 0;
    // Empty means that the event must be dropped without a HostEvent.
    std::optional<HostEvent::Type> type;
  };
  const Case cases[] = {
      {SDL_WINDOWEVENT_SIZE_CHANGED, HostEvent::Type::Geometry},
      {SDL_WINDOWEVENT_MOVED, HostEvent::Type::Geometry},
      {SDL_WINDOWEVENT_MAXIMIZED, HostEvent::Type::Geometry},
      {SDL_WINDOWEVENT_MINIMIZED, HostEvent::Type::Geometry},
      {SDL_WINDOWEVENT_RESTORED, HostEvent::Type::Geometry},
      {SDL_WINDOWEVENT_EXPOSED, HostEvent::Type::Expose},
      {SDL_WINDOWEVENT_FOCUS_GAINED, HostEvent::Type::Activate},
      {SDL_WINDOWEVENT_FOCUS_LOST, HostEvent::Type::Deactivate},
      {SDL_WINDOWEVENT_CLOSE, HostEvent::Type::Close},
      {SDL_WINDOWEVENT_LEAVE, HostEvent::Type::MouseLeave},
      {SDL_WINDOWEVENT_ENTER, std::nullopt},
      {SDL_WINDOWEVENT_RESIZED, std::nullopt},  // SIZE_CHANGED follows it
  };
  for (const Case& c : cases) {
    const auto e = t.Translate(WindowEvent(c.what, 7));
    ASSERT_EQ(e.has_value(), c.type.has_value()) << int{c.what};
    if (e) {
      EXPECT_EQ(e->type, *c.type) << int{c.what};
    }
    EXPECT_FALSE(t.Translate(WindowEvent(c.what, 8))) << "another window's " << int{c.what};
  }
  // SDL_QUIT names no window, yet it must come through as Close although a window id is set.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(t.Translate(quit)->type, HostEvent::Type::Close);
}

// The default frame takes 8 at the left, right and bottom and 31 at the top: 870 - 16 = 854 wide,
// 640 - 39 = 601 high, with the corner moved from 192, 140 to 200, 171. Extents that are all zero
// stand for a frame nobody reported. An outer width of 10 would leave -6, so the client is held at
// 1.
TEST(WindowFrame, ClientIsOuterLessFrame) {
  const TRect designed = TRect::FromSize(192, 140, 870, 640);
  EXPECT_EQ(FrameOrDefault({}), kDefaultFrame);
  EXPECT_EQ(ClientInOuter(designed, FrameOrDefault({})), TRect::FromSize(200, 171, 854, 601));
  // In the order left, top, right, bottom: the corner moves by 1 and 20, the width loses 1 + 1 and
  // the height 20 + 5.
  const FrameExtents reported{1, 20, 1, 5};
  EXPECT_EQ(FrameOrDefault(reported), reported);
  const TRect client = ClientInOuter(designed, reported);
  EXPECT_EQ(client, TRect::FromSize(193, 160, 868, 615));
  // OuterAroundClient must undo ClientInOuter exactly when both get the same frame.
  EXPECT_EQ(OuterAroundClient(client, reported), designed);
  // Nothing stored in a definition makes a window of no size or overflows.
  EXPECT_EQ(ClientInOuter(TRect::FromSize(0, 0, 10, 10), kDefaultFrame).Width(), 1);
  // The corner lies 47 below the largest 32-bit int, so sums made with it can pass the limit, and
  // signed overflow is undefined.
  const TRect huge = ClientInOuter({2147483600, 2147483600, 2147483647, 2147483647}, kDefaultFrame);
  EXPECT_FALSE(huge.IsEmpty());
}

// The size is cut to the work area first and the place is chosen for that size, because how far
// the window must move depends on it. Each axis is handled by itself, and an axis that already
// fits stays as designed.
TEST(WorkArea, DesignedPlaceWhereItFitsElseMovedOntoAndFitted) {
  const TRect designed = TRect::FromSize(192, 140, 870, 640);
  struct Case {
    const char* what = "";
    TRect workArea;
    TRect want;
  };
  // On the laptop the bottom edge would be 140 + 640 = 780, past 768, so the top becomes 768 - 640
  // = 128. On the left-hand screen, which ends at x = 0, the left edge becomes 0 - 870 = -870
  // while y stays 140. An empty work area means there is nothing to fit to.
  const Case cases[] = {
      {"fits", TRect::FromSize(0, 0, 1920, 1080), designed},
      {"fits exactly", TRect::FromSize(192, 140, 870, 640), designed},
      {"a laptop's screen: up just enough", TRect::FromSize(0, 0, 1366, 768),
       TRect::FromSize(192, 128, 870, 640)},
      {"below a panel on the left and top", TRect::FromSize(300, 200, 1620, 880),
       TRect::FromSize(300, 200, 870, 640)},
      {"larger than the work area: as large as it", TRect::FromSize(10, 20, 800, 600),
       TRect::FromSize(10, 20, 800, 600)},
      {"wider only: as wide, up just enough", TRect::FromSize(0, 0, 800, 768),
       TRect::FromSize(0, 128, 800, 640)},
      {"a work area of one pixel", TRect::FromSize(5, 5, 1, 1), TRect::FromSize(5, 5, 1, 1)},
      {"a second screen on the left", TRect::FromSize(-1280, 0, 1280, 1024),
       TRect::FromSize(-870, 140, 870, 640)},
      {"no work area known", TRect{}, designed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitOnWorkArea(designed, c.workArea), c.want) << c.what;
  }
  // Nothing a definition stores overflows.
  const TRect huge{-2147483647, -2147483647, 2147483647, 2147483647};
  EXPECT_EQ(FitOnWorkArea(huge, TRect::FromSize(0, 0, 800, 600)), TRect::FromSize(0, 0, 800, 600));
}

// The expected numbers are X11's own: keysyms, and the state bits Shift 1, Lock 2, Control 4 and
// Mod2 0x10 for Num Lock. A character without an older keysym is 0x1000000 plus its code point, so
// 0x444 becomes 0x1000444.
TEST(SdlKeyStroke, KeysAsXWouldReportThemWithoutAnXConnection) {
  struct Case {
    Uint32 type;
    SDL_Keycode sym;
    Uint16 mod;
    std::uint32_t keysym;
    std::uint32_t modifiers;
    const char* text;
  };
  // X reports the modifiers as they were before the event, SDL as they are after it. That is why
  // Shift going down has state 0 though SDL already shows it held, Shift coming up has 1, and Ctrl
  // pressed with Shift held has just Shift's 1.
  const Case cases[] = {
      {SDL_KEYDOWN, SDLK_a, KMOD_NONE, 'a', 0, "a"},
      {SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 'A', 1, "A"},
      {SDL_KEYDOWN, SDLK_a, KMOD_CAPS, 'A', 2, "A"},
      {SDL_KEYDOWN, SDLK_a, KMOD_LCTRL, 'a', 4, ""},  // a command types nothing
      {SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, 0xff0d, 0, ""},
      {SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_NONE, 0xff8d, 0, ""},
      {SDL_KEYDOWN, SDLK_KP_8, KMOD_NONE, 0xff97, 0, ""},     // KP_Up
      {SDL_KEYDOWN, SDLK_KP_8, KMOD_NUM, 0xffb8, 0x10, "8"},  // KP_8
      {SDL_KEYDOWN, SDLK_KP_PLUS, KMOD_NONE, 0xffab, 0, "+"},
      {SDL_KEYDOWN, SDLK_INSERT, KMOD_NONE, 0xff63, 0, ""},
      {SDL_KEYDOWN, 0x444, KMOD_NONE, 0x1000444, 0, "ф"},  // a Cyrillic layout
      // A modifier key's own bit: not yet held going down, still held coming up.
      {SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT, 0xffe1, 0, ""},
      {SDL_KEYUP, SDLK_LSHIFT, KMOD_NONE, 0xffe1, 1, ""},
      {SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL | KMOD_LSHIFT, 0xffe3, 1, ""},
  };
  for (const Case& c : cases) {
    // The scancode stays zero, so the keysym, the state and the text all have to come from sym,
    // mod and the event's type.
    SDL_KeyboardEvent event{};
    event.type = c.type;
    event.timestamp = 1234;
    event.keysym.sym = c.sym;
    event.keysym.mod = c.mod;
    const KeyStroke key = KeyStrokeFromSdl(event);
    EXPECT_EQ(key.press, c.type == SDL_KEYDOWN) << c.sym;
    EXPECT_EQ(key.keysym, c.keysym) << c.sym;
    EXPECT_EQ(key.modifiers, c.modifiers) << c.sym;
    EXPECT_EQ(key.text, c.text) << c.sym;
    EXPECT_EQ(key.keycode, 0U) << c.sym;  // no keyboard map to ask
    // The timestamp is passed on unchanged, in milliseconds.
    EXPECT_EQ(key.timeMs, 1234U);
  }
}

}  // namespace
}  // namespace mp
