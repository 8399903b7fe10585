// A stand-in for the keyboard and the input method of the X11 host, with
// the interface of x11_keyboard.h and x11_input_method.h, which replace it:
// the server's keymap through xkbcommon-x11 and its changes, key repeat as
// X reports it, keysyms as the program's keys. No Compose, no input method.
// This file goes when those are in.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/graphics/geometry.h"
#include "platform/host/input.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace mp {

class X11Keyboard {
 public:
  // The server's keymap through XKB; nullptr where XKB is missing. Selects
  // the XKB events it needs on `connection`.
  static std::unique_ptr<X11Keyboard> Create(xcb_connection_t* connection);
  ~X11Keyboard();
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  [[nodiscard]] std::uint8_t XkbEventBase() const { return m_eventBase; }
  // Keymap and state changes (response_type == XkbEventBase()).
  void HandleXkbEvent(const xcb_generic_event_t* event);
  struct Keystroke {
    Key key = Key::None;
    unsigned mods = 0;
    bool repeat = false;
    std::string text;
    std::uint32_t keysym = 0;
  };
  // One key press (or release): text empty where the key types nothing (or
  // a Ctrl/Alt chord, which never types).
  Keystroke Press(xcb_keycode_t code, std::uint16_t state, std::uint32_t timeMs);
  Keystroke Release(xcb_keycode_t code, std::uint16_t state, std::uint32_t timeMs);
  [[nodiscard]] unsigned Modifiers() const;
  // Focus lost: forget held keys.
  void Reset() { m_held.clear(); }

 private:
  explicit X11Keyboard(xcb_connection_t* connection) : m_connection(connection) {}
  bool LoadKeymap();
  [[nodiscard]] Key KeyOf(xcb_keycode_t code, std::uint32_t keysym) const;

  xcb_connection_t* m_connection;
  std::int32_t m_device = -1;
  std::uint8_t m_eventBase = 0;
  xkb_context* m_context = nullptr;
  xkb_keymap* m_keymap = nullptr;
  xkb_state* m_state = nullptr;
  std::set<xcb_keycode_t> m_held;
};

class X11InputMethod {
 public:
  // Nothing here: the input method comes with x11_input_method.h.
  static std::unique_ptr<X11InputMethod> Create(xcb_connection_t* /*connection*/, int /*screen*/,
                                                xcb_window_t /*window*/) {
    return nullptr;
  }
  bool Filter(const xcb_generic_event_t* /*event*/) { return false; }
  using Commit = std::function<void(std::string text)>;
  using Forward = std::function<void(const xcb_key_press_event_t&)>;
  void SetCallbacks(Commit /*commit*/, Forward /*forward*/) {}
  void Focus(bool /*in*/) {}
  void SetCaret(TRect /*caretInClient*/) {}
};

}  // namespace mp
