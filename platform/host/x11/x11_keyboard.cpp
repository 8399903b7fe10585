#include "platform/host/x11/x11_keyboard.h"

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <algorithm>
#include <string_view>

#include "platform/host/x11/x11_keys.h"
#include "platform/host/x11/x11_xkb_protocol.h"

namespace mp {

namespace {

// A key event's state: the core modifiers in the low byte, the layout group
// in bits 13 and 14.
constexpr std::uint16_t kCoreModsMask = 0xff;
constexpr unsigned kGroupShift = 13;
constexpr std::uint16_t kGroupMask = 0x3;

// The XKB events the keyboard follows, and the parts of each it needs.
constexpr std::uint16_t kEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                                  XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
constexpr std::uint16_t kNewKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
constexpr std::uint16_t kMapParts =
    XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
    XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
    XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
constexpr std::uint16_t kStateDetails =
    XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
    XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
    XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;

// The right Alt key is Alt on some layouts and AltGr on others; either way
// it types, so it never makes a chord.
bool IsRightAlt(xkb_keysym_t sym) {
  return sym == XKB_KEY_Alt_R || sym == XKB_KEY_Meta_R || sym == XKB_KEY_ISO_Level3_Shift ||
         sym == XKB_KEY_Mode_switch;
}

// The program takes only printable text; Tab, Enter, Backspace and the
// control characters of Ctrl chords go by their keys.
bool IsPrintable(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

std::string KeyText(xkb_state* state, xkb_keycode_t code) {
  std::array<char, 64> buffer{};
  const int length = xkb_state_key_get_utf8(state, code, buffer.data(), buffer.size());
  if (length <= 0) return {};
  if (static_cast<std::size_t>(length) < buffer.size()) {
    return {buffer.data(), static_cast<std::size_t>(length)};
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  xkb_state_key_get_utf8(state, code, text.data(), text.size());
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void SelectXkbEvents(xcb_connection_t* connection, std::int32_t device) {
  xcb_xkb_select_events_details_t details{};
  details.affectNewKeyboard = kNewKeyboardDetails;
  details.newKeyboardDetails = kNewKeyboardDetails;
  details.affectState = kStateDetails;
  details.stateDetails = kStateDetails;
  xcb_xkb_select_events_aux(connection, static_cast<xcb_xkb_device_spec_t>(device), kEvents, 0, 0,
                            kMapParts, kMapParts, &details);
  // Every XKB server has detectable repeat; the reply only echoes it.
  const xcb_xkb_per_client_flags_cookie_t flags =
      xcb_xkb_per_client_flags(connection, static_cast<xcb_xkb_device_spec_t>(device),
                               XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                               XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0);
  xcb_discard_reply(connection, flags.sequence);
}

}  // namespace

std::unique_ptr<X11Keyboard> X11Keyboard::Create(xcb_connection_t* connection) {
  std::uint8_t eventBase = 0;
  if (xkb_x11_setup_xkb_extension(
          connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
          XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &eventBase, nullptr) == 0) {
    return nullptr;
  }
  const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
  if (device == -1) return nullptr;
  // Selected before the keymap is read, so a change in between is not lost.
  SelectXkbEvents(connection, device);
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context == nullptr) return nullptr;
  xkb_keymap* keymap =
      xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
  xkb_state* state =
      keymap != nullptr ? xkb_x11_state_new_from_device(keymap, connection, device) : nullptr;
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return nullptr;
  }
  std::unique_ptr<X11Keyboard> keyboard(new X11Keyboard(context, keymap, state));
  keyboard->m_connection = connection;
  keyboard->m_device = device;
  keyboard->m_eventBase = eventBase;
  keyboard->m_composeLocale = ComposeLocaleOfEnvironment();
  return keyboard;
}

std::unique_ptr<X11Keyboard> X11Keyboard::ForKeymap(xkb_keymap* keymap,
                                                    const std::string& composeLocale) {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_state* state = xkb_state_new(keymap);
  if (context == nullptr || state == nullptr) {
    xkb_state_unref(state);
    xkb_context_unref(context);
    return nullptr;
  }
  std::unique_ptr<X11Keyboard> keyboard(new X11Keyboard(context, xkb_keymap_ref(keymap), state));
  keyboard->m_composeLocale = composeLocale;
  return keyboard;
}

X11Keyboard::X11Keyboard(xkb_context* context, xkb_keymap* keymap, xkb_state* state)
    : m_context(context) {
  SetKeymap(keymap, state);
}

X11Keyboard::~X11Keyboard() {
  xkb_state_unref(m_eventState);
  xkb_state_unref(m_state);
  xkb_keymap_unref(m_keymap);
  m_compose.reset();
  xkb_context_unref(m_context);
}

void X11Keyboard::SetKeymap(xkb_keymap* keymap, xkb_state* state) {
  xkb_state* eventState = xkb_state_new(keymap);
  if (eventState == nullptr) {
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    return;
  }
  xkb_state_unref(m_eventState);
  xkb_state_unref(m_state);
  xkb_keymap_unref(m_keymap);
  m_keymap = keymap;
  m_state = state;
  m_eventState = eventState;
}

bool X11Keyboard::Reload() {
  xkb_keymap* keymap = xkb_x11_keymap_new_from_device(m_context, m_connection, m_device,
                                                      XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return false;  // the old keymap stays
  xkb_state* state = xkb_x11_state_new_from_device(keymap, m_connection, m_device);
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    return false;
  }
  SetKeymap(keymap, state);
  return true;
}

void X11Keyboard::HandleXkbEvent(const xcb_generic_event_t* event) {
  if (m_connection == nullptr || event == nullptr) return;
  // Every XKB event has its own type in the byte after the response type.
  switch (event->pad0) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t*>(event);
      if (e->deviceID == m_device && (e->changed & XCB_XKB_NKN_DETAIL_KEYCODES) != 0) Reload();
      break;
    }
    case XCB_XKB_MAP_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_xkb_map_notify_event_t*>(event);
      if (e->deviceID == m_device) Reload();
      break;
    }
    case XCB_XKB_STATE_NOTIFY: {
      const auto* e = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
      if (e->deviceID != m_device) break;
      xkb_state_update_mask(m_state, e->baseMods, e->latchedMods, e->lockedMods,
                            static_cast<xkb_layout_index_t>(e->baseGroup),
                            static_cast<xkb_layout_index_t>(e->latchedGroup),
                            static_cast<xkb_layout_index_t>(e->lockedGroup));
      break;
    }
    default: break;
  }
}

xkb_layout_index_t X11Keyboard::ReadEventState(std::uint16_t state) {
  const auto group = static_cast<xkb_layout_index_t>((state >> kGroupShift) & kGroupMask);
  xkb_state_update_mask(m_eventState, state & kCoreModsMask, 0, 0, 0, 0, group);
  return xkb_state_serialize_layout(m_eventState, XKB_STATE_LAYOUT_EFFECTIVE);
}

unsigned X11Keyboard::ModsOfEventState(std::uint16_t state) const {
  unsigned mods = 0;
  if ((state & XCB_MOD_MASK_SHIFT) != 0) mods |= kModShift;
  if ((state & XCB_MOD_MASK_CONTROL) != 0) mods |= kModCtrl;
  // Alt is the left Alt: the right one types (as AltGr, or as itself on
  // layouts that have no AltGr), so what it types is never a chord's.
  if ((state & XCB_MOD_MASK_1) != 0 && m_rightAlt.none()) mods |= kModAlt;
  return mods;
}

bool X11Keyboard::IsChord(std::uint16_t state) const {
  return (ModsOfEventState(state) & (kModCtrl | kModAlt)) != 0;
}

X11Compose* X11Keyboard::Compose() {
  // Reading the table costs about as much CPU as opening the window, so it
  // waits for the first key that may type.
  if (!m_composeLoaded) {
    m_composeLoaded = true;
    m_compose = X11Compose::Create(m_context, m_composeLocale);
  }
  return m_compose.get();
}

std::string X11Keyboard::TypedText(xcb_keycode_t code, xkb_keysym_t sym) {
  std::string text;
  X11Compose* compose = Compose();
  const X11Compose::Step step = compose != nullptr ? compose->Feed(sym) : X11Compose::Step::Pass;
  switch (step) {
    case X11Compose::Step::Composing:
    case X11Compose::Step::Cancelled: return {};
    case X11Compose::Step::Composed: text = compose->ComposedText(); break;
    case X11Compose::Step::Pass: text = KeyText(m_eventState, code); break;
  }
  return IsPrintable(text) ? text : std::string{};
}

X11Keyboard::Keystroke X11Keyboard::KeyUnder(xcb_keycode_t code, std::uint16_t state) {
  const xkb_layout_index_t layout = ReadEventState(state);
  const bool numLock =
      xkb_state_mod_name_is_active(m_eventState, XKB_MOD_NAME_NUM, XKB_STATE_MODS_EFFECTIVE) > 0;
  Keystroke k;
  k.key = KeyOfX11Key(m_keymap, code, layout, numLock);
  k.keysym = xkb_state_key_get_one_sym(m_eventState, code);
  return k;
}

X11Keyboard::Keystroke X11Keyboard::Press(xcb_keycode_t code, std::uint16_t state,
                                          std::uint32_t /*timeMs*/) {
  Keystroke k = KeyUnder(code, state);
  // With detectable repeat a held key sends presses alone.
  k.repeat = m_held.test(code);
  if (!k.repeat && m_connection == nullptr) xkb_state_update_key(m_state, code, XKB_KEY_DOWN);
  m_held.set(code);
  m_heldKey.at(code) = k.key;
  const bool rightAlt = IsRightAlt(k.keysym);
  if (rightAlt) m_rightAlt.set(code);
  k.mods = ModsOfEventState(state) | (rightAlt ? 0U : ModifierBit(k.key));
  if (IsChord(state)) return k;
  k.text = TypedText(code, k.keysym);
  if (m_compose && !k.text.empty() && m_compose->ComposedSym() != XKB_KEY_NoSymbol) {
    k.keysym = m_compose->ComposedSym();
  }
  return k;
}

X11Keyboard::Keystroke X11Keyboard::Release(xcb_keycode_t code, std::uint16_t state,
                                            std::uint32_t /*timeMs*/) {
  Keystroke k = KeyUnder(code, state);
  if (m_held.test(code) && m_connection == nullptr) xkb_state_update_key(m_state, code, XKB_KEY_UP);
  m_held.reset(code);
  m_heldKey.at(code) = Key::None;
  m_rightAlt.reset(code);
  k.mods = ModsOfEventState(state);
  // The event's state still has the released modifier; it stays only while
  // another key of the same kind is held (the other Shift).
  if (const unsigned bit = ModifierBit(k.key); bit != 0) {
    const bool otherHeld = std::any_of(m_heldKey.begin(), m_heldKey.end(),
                                       [bit](Key held) { return ModifierBit(held) == bit; });
    if (!otherHeld) k.mods &= ~bit;
  }
  return k;
}

unsigned X11Keyboard::Modifiers() const {
  const auto active = [this](const char* name) {
    return xkb_state_mod_name_is_active(m_state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  unsigned mods = 0;
  if (active(XKB_MOD_NAME_SHIFT)) mods |= kModShift;
  if (active(XKB_MOD_NAME_CTRL)) mods |= kModCtrl;
  if (active(XKB_MOD_NAME_ALT) && m_rightAlt.none()) mods |= kModAlt;
  return mods;
}

void X11Keyboard::Reset() {
  m_held.reset();
  m_heldKey.fill(Key::None);
  m_rightAlt.reset();
  if (m_compose) m_compose->Reset();
  if (m_connection == nullptr) {
    // With no server the keys were the state: none is held now.
    if (xkb_state* fresh = xkb_state_new(m_keymap); fresh != nullptr) {
      xkb_state_unref(m_state);
      m_state = fresh;
    }
  }
}

}  // namespace mp
