// The keyboard of the X11 host: the server's keymap through XKB, followed
// as the user changes it or switches layouts, and each key press turned into
// the platform's key, modifiers and typed text (Compose applied).
//
// Key events carry the server's state before the key (modifiers and layout
// group), so a key is read under the state it was pressed in even when the
// state's own notifications are still queued behind it.
#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/input.h"
#include "platform/host/x11/x11_compose.h"

namespace mp {

class X11Keyboard {
 public:
  // The server's keymap through XKB; nullptr where XKB is missing. Selects
  // the XKB events it needs on `connection`, and asks for detectable key
  // repeat (a held key gives presses without releases).
  static std::unique_ptr<X11Keyboard> Create(xcb_connection_t* connection);
  // A keyboard of `keymap` alone, with no server: what the server's would
  // do with the same keymap. `composeLocale` picks the Compose table.
  static std::unique_ptr<X11Keyboard> ForKeymap(xkb_keymap* keymap,
                                                const std::string& composeLocale);
  ~X11Keyboard();
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  [[nodiscard]] std::uint8_t XkbEventBase() const { return m_eventBase; }
  // Keymap and state changes (response_type == XkbEventBase()).
  void HandleXkbEvent(const xcb_generic_event_t* event);

  struct Keystroke {
    Key key = Key::None;
    // KeyMod bits, the key's own included once it is down. Alt is the left
    // Alt only: the right Alt types, so text typed with it is no chord's.
    unsigned mods = 0;
    bool repeat = false;
    std::string text;  // UTF-8; empty where the key types nothing
    std::uint32_t keysym = 0;
  };
  // One key press (or release): what the program is told, Compose applied;
  // text empty where the key types nothing (or a Ctrl/Alt chord, which
  // never types). `state` is the event's (core modifiers and group).
  Keystroke Press(xcb_keycode_t code, std::uint16_t state, std::uint32_t timeMs);
  Keystroke Release(xcb_keycode_t code, std::uint16_t state, std::uint32_t timeMs);
  // KeyMod bits of the current state.
  [[nodiscard]] unsigned Modifiers() const;
  // Focus lost: forget held keys and any Compose sequence.
  void Reset();

 private:
  X11Keyboard(xkb_context* context, xkb_keymap* keymap, xkb_state* state);
  void SetKeymap(xkb_keymap* keymap, xkb_state* state);
  bool Reload();
  // The scratch state set to an event's `state`; the layout it selects.
  xkb_layout_index_t ReadEventState(std::uint16_t state);
  // The key and its keysym under the state an event carries.
  Keystroke KeyUnder(xcb_keycode_t code, std::uint16_t state);
  [[nodiscard]] unsigned ModsOfEventState(std::uint16_t state) const;
  [[nodiscard]] bool IsChord(std::uint16_t state) const;
  std::string TypedText(xcb_keycode_t code, xkb_keysym_t sym);
  X11Compose* Compose();

  xkb_context* m_context = nullptr;
  xkb_keymap* m_keymap = nullptr;
  // The server's state as its notifications tell it (or, with no server,
  // as the keys pressed make it).
  xkb_state* m_state = nullptr;
  // Set to each key event's own state to read that key.
  xkb_state* m_eventState = nullptr;
  // The Compose table of m_composeLocale, read at the first key that types.
  std::string m_composeLocale;
  bool m_composeLoaded = false;
  std::unique_ptr<X11Compose> m_compose;

  xcb_connection_t* m_connection = nullptr;  // null with no server
  std::int32_t m_device = -1;
  std::uint8_t m_eventBase = 0;

  // The keys down, for repeats and for which modifier is still held.
  std::bitset<256> m_held;
  std::array<Key, 256> m_heldKey{};
  // The right Alt keys down: Alt or AltGr, they never make a chord nor
  // count as Alt.
  std::bitset<256> m_rightAlt;
};

}  // namespace mp
