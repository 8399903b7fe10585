/*
 * Turns X key codes into keystrokes carrying the program's key, the modifiers, a repeat flag and
 * the typed text. Create loads the server's keymap and state and asks for XKB events; these must
 * then reach HandleXkbEvent, because Press, Release and Modifiers read the modifiers and the
 * layout from m_state and not from the key events. A press goes through KeyOf, which tries the
 * keysym first and the key's place last. Press and Release also share the set of held keys, from
 * which a repeat is told.
 */
#include "platform/host/x11/x11_keyboard_stand_in.h"

// xcb's XKB header names a field `explicit`, a keyword of C++.
#define explicit explicit_  // NOLINT
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <utility>

namespace mp {

namespace {

constexpr std::uint32_t kFirstControl = 0x20;
constexpr std::uint32_t kDelete = 0x7F;
constexpr int kEvdevOffset = 8;  // X keycodes are the kernel's plus 8

// The letter and digit keys by their place on the keyboard (the kernel's
// codes), for layouts whose letters are not Latin: Ctrl+the key marked A is
// Ctrl+A under any layout.
Key KeyAtPlace(int evdev) {
  // Codes outside the table, such as 12 to 15 between the digits and Q, give Key::None.
  static constexpr std::array<std::pair<int, char>, 36> kPlaces{{
      {2, '1'},  {3, '2'},  {4, '3'},  {5, '4'},  {6, '5'},  {7, '6'},  {8, '7'},  {9, '8'},
      {10, '9'}, {11, '0'}, {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'}, {20, 'T'}, {21, 'Y'},
      {22, 'U'}, {23, 'I'}, {24, 'O'}, {25, 'P'}, {30, 'A'}, {31, 'S'}, {32, 'D'}, {33, 'F'},
      {34, 'G'}, {35, 'H'}, {36, 'J'}, {37, 'K'}, {38, 'L'}, {44, 'Z'}, {45, 'X'}, {46, 'C'},
      {47, 'V'}, {48, 'B'}, {49, 'N'}, {50, 'M'},
  }};
  for (const auto& [code, letter] : kPlaces) {
    // The codes of letter and digit keys are their ASCII characters, capitals for letters, so the
    // character can be passed as the code.
    if (code == evdev) return KeyFromCode(letter);
  }
  return Key::None;
}

// Latin letters and digits have their ASCII values as keysyms. Both cases of a letter give one
// key: 'q' (0x71) becomes 'Q' (0x51).
Key KeyOfKeysym(std::uint32_t sym) {
  if (sym >= 'a' && sym <= 'z') return KeyFromCode(static_cast<int>(sym - 'a' + 'A'));
  if ((sym >= 'A' && sym <= 'Z') || (sym >= '0' && sym <= '9')) {
    return KeyFromCode(static_cast<int>(sym));
  }
  // The function keys are numbered in sequence on both sides, so the distance from F1 carries
  // over: F5 is F1 plus 4. F13 and above fall through to Key::None.
  if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F12) {
    return KeyFromCode(KeyCode(Key::F1) + static_cast<int>(sym - XKB_KEY_F1));
  }
  if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9) {
    return KeyFromCode(KeyCode(Key::NumPad0) + static_cast<int>(sym - XKB_KEY_KP_0));
  }
  // The keypad's navigation keysyms share the keys of the main block. Left and right Shift, Ctrl
  // and Alt become one key each, while the two Super keys stay apart.
  switch (sym) {
    case XKB_KEY_BackSpace: return Key::Backspace;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab: return Key::Tab;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return Key::Enter;
    case XKB_KEY_Escape: return Key::Escape;
    case XKB_KEY_space: return Key::Space;
    case XKB_KEY_Page_Up:
    case XKB_KEY_KP_Page_Up: return Key::PageUp;
    case XKB_KEY_Page_Down:
    case XKB_KEY_KP_Page_Down: return Key::PageDown;
    case XKB_KEY_End:
    case XKB_KEY_KP_End: return Key::End;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home: return Key::Home;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: return Key::Left;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return Key::Up;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return Key::Right;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return Key::Down;
    case XKB_KEY_KP_Begin: return Key::Clear;
    case XKB_KEY_Insert:
    case XKB_KEY_KP_Insert: return Key::Insert;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete: return Key::Delete;
    case XKB_KEY_Print: return Key::PrintScreen;
    case XKB_KEY_Pause: return Key::Pause;
    case XKB_KEY_Scroll_Lock: return Key::ScrollLock;
    case XKB_KEY_Num_Lock: return Key::NumLock;
    case XKB_KEY_Caps_Lock: return Key::CapsLock;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R: return Key::Shift;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R: return Key::Ctrl;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R: return Key::Alt;
    case XKB_KEY_Super_L: return Key::LeftWin;
    case XKB_KEY_Super_R: return Key::RightWin;
    case XKB_KEY_Menu: return Key::Apps;
    case XKB_KEY_KP_Multiply: return Key::Multiply;
    case XKB_KEY_KP_Add: return Key::Add;
    case XKB_KEY_KP_Subtract: return Key::Subtract;
    case XKB_KEY_KP_Decimal: return Key::Decimal;
    case XKB_KEY_KP_Divide: return Key::Divide;
    case XKB_KEY_semicolon: return Key::Semicolon;
    case XKB_KEY_equal: return Key::Equals;
    case XKB_KEY_comma: return Key::Comma;
    case XKB_KEY_minus: return Key::Minus;
    case XKB_KEY_period: return Key::Period;
    case XKB_KEY_slash: return Key::Slash;
    case XKB_KEY_grave: return Key::Backquote;
    case XKB_KEY_bracketleft: return Key::LeftBracket;
    case XKB_KEY_backslash: return Key::Backslash;
    case XKB_KEY_bracketright: return Key::RightBracket;
    case XKB_KEY_apostrophe: return Key::Quote;
    // Key::None sends KeyOf on to the key's place.
    default: return Key::None;
  }
}

}  // namespace

std::unique_ptr<X11Keyboard> X11Keyboard::Create(xcb_connection_t* connection) {
  std::uint8_t base = 0;
  // Zero means failure. On success `base` holds the event code that marks XKB's events on this
  // connection.
  if (xkb_x11_setup_xkb_extension(
          connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
          XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &base, nullptr) == 0) {
    return nullptr;
  }
  // The constructor is private, out of reach of std::make_unique. From here on an early return
  // frees through the destructor whatever was obtained.
  std::unique_ptr<X11Keyboard> keyboard(new X11Keyboard(connection));
  keyboard->m_eventBase = base;
  keyboard->m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  keyboard->m_device = xkb_x11_get_core_keyboard_device_id(connection);
  // LoadKeymap needs both the context and the device, so it comes last in the chain; a negative
  // device id is the library's failure value.
  if (keyboard->m_context == nullptr || keyboard->m_device < 0 || !keyboard->LoadKeymap()) {
    return nullptr;
  }
  const auto device = static_cast<xcb_xkb_device_spec_t>(keyboard->m_device);
  // The first two kinds make HandleXkbEvent reload the keymap, the third moves the state.
  const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                               XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
  const std::uint16_t mapParts =
      XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
      XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
      XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
  xcb_xkb_select_events(connection, device, events, 0, events, mapParts, mapParts, nullptr);
  // A held key repeats as presses alone, without the releases between.
  xcb_xkb_per_client_flags(connection, device, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                           XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0);
  return keyboard;
}

X11Keyboard::~X11Keyboard() {
  xkb_state_unref(m_state);
  xkb_keymap_unref(m_keymap);
  xkb_context_unref(m_context);
}

// Builds the new keymap and state completely before letting go of the old pair, so a failed reload
// leaves the previous one working. The new state starts from the server's current modifiers and
// layout, so a Shift held during a reload still counts.
bool X11Keyboard::LoadKeymap() {
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(m_context, m_connection, m_device,
                                                      XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return false;
  xkb_state* state = xkb_x11_state_new_from_device(keymap, m_connection, m_device);
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    return false;
  }
  // Both are null on the first call, which the unref functions accept.
  xkb_state_unref(m_state);
  xkb_keymap_unref(m_keymap);
  m_keymap = keymap;
  m_state = state;
  return true;
}

void X11Keyboard::HandleXkbEvent(const xcb_generic_event_t* event) {
  // XKB's events share one code; the kind is in the byte after it.
  const auto kind = reinterpret_cast<const std::uint8_t*>(event)[1];
  switch (kind) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    // The result can be ignored: on failure the earlier keymap stays in use.
    case XCB_XKB_MAP_NOTIFY: LoadKeymap(); break;
    case XCB_XKB_STATE_NOTIFY: {
      const auto& s = *reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
      // The server has already worked out the state, so its masks are copied as they are. Key
      // presses are not fed into m_state as well, since that would count a modifier twice.
      xkb_state_update_mask(m_state, s.baseMods, s.latchedMods, s.lockedMods,
                            static_cast<xkb_layout_index_t>(s.baseGroup),
                            static_cast<xkb_layout_index_t>(s.latchedGroup),
                            static_cast<xkb_layout_index_t>(s.lockedGroup));
      break;
    }
    default: break;
  }
}

unsigned X11Keyboard::Modifiers() const {
  const auto active = [this](const char* name) {
    // The call gives -1 for a modifier the keymap lacks, so the test is for above zero and not for
    // nonzero.
    return xkb_state_mod_name_is_active(m_state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  return (active(XKB_MOD_NAME_SHIFT) ? unsigned{kModShift} : 0U) |
         (active(XKB_MOD_NAME_CTRL) ? unsigned{kModCtrl} : 0U) |
         (active(XKB_MOD_NAME_ALT) ? unsigned{kModAlt} : 0U);
}

Key X11Keyboard::KeyOf(xcb_keycode_t code, std::uint32_t keysym) const {
  // The keypad's digits and operators as they type now (Num Lock on).
  if (keysym >= XKB_KEY_KP_Multiply && keysym <= XKB_KEY_KP_9) return KeyOfKeysym(keysym);
  // Every other key by what it gives without Shift in the layout in use.
  const xkb_layout_index_t layout = xkb_state_key_get_layout(m_state, code);
  const xkb_keysym_t* syms = nullptr;
  // Level 0 is the unshifted one: on a US layout Shift+1 types '!', but the key is still 1. The
  // symbols belong to the keymap and are not freed here.
  const int count = xkb_keymap_key_get_syms_by_level(m_keymap, code, layout, 0, &syms);
  const std::uint32_t plain = count > 0 ? syms[0] : keysym;
  const Key key = KeyOfKeysym(plain);
  if (key != Key::None) return key;
  // On a Russian layout the key marked A gives a Cyrillic letter, which has no key above; its
  // keycode 38 less 8 is 30, the place of A.
  return KeyAtPlace(static_cast<int>(code) - kEvdevOffset);
}

X11Keyboard::Keystroke X11Keyboard::Press(xcb_keycode_t code, std::uint16_t /*state*/,
                                          std::uint32_t /*timeMs*/) {
  Keystroke k;
  k.keysym = xkb_state_key_get_one_sym(m_state, code);
  k.key = KeyOf(code, k.keysym);
  // The insertion fails when the key is already held, which marks a repeat. This relies on the
  // auto-repeat flag set in Create: with releases between the repeats, each would look like a new
  // press.
  k.repeat = !m_held.insert(code).second;
  // The state is the one before this key: a modifier counts itself held.
  k.mods = Modifiers() | ModifierBit(k.key);
  if ((k.mods & (kModCtrl | kModAlt)) == 0) {
    const std::uint32_t character = xkb_state_key_get_utf32(m_state, code);
    // Enter, Tab, Backspace and Escape give control characters and so no text; a key without a
    // character gives 0 and is stopped here too.
    if (character >= kFirstControl && character != kDelete) {
      std::array<char, 64> text{};
      xkb_state_key_get_utf8(m_state, code, text.data(), text.size());
      k.text = text.data();
    }
  }
  return k;
}

// Text and repeat keep their defaults, as a release types nothing.
X11Keyboard::Keystroke X11Keyboard::Release(xcb_keycode_t code, std::uint16_t /*state*/,
                                            std::uint32_t /*timeMs*/) {
  Keystroke k;
  k.keysym = xkb_state_key_get_one_sym(m_state, code);
  k.key = KeyOf(code, k.keysym);
  m_held.erase(code);
  // The state still counts a modifier that is just being let go, so its bit is taken out.
  k.mods = Modifiers() & ~ModifierBit(k.key);
  return k;
}

}  // namespace mp
