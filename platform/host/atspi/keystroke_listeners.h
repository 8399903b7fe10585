// The keystroke listeners the registry knows of (a screen reader's), as its
// device event controller lists and announces them, and which keys they
// want: the bridge asks the registry about a key only when one does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DBusMessage;

namespace mp {

// A key press or release as the window system reported it, before the
// program acts on it: what assistive technology listening to the keyboard is
// told.
struct KeyStroke {
  bool press = true;
  std::uint32_t keysym = 0;     // the X keysym
  std::uint32_t keycode = 0;    // the hardware code (X keycode)
  std::uint32_t modifiers = 0;  // the X modifier mask held
  std::string text;             // UTF-8, what the key types; empty for none
  std::uint32_t timeMs = 0;     // the window system's time of the key
};

class KeystrokeListeners {
 public:
  // One listener: a (souua(iisi)u(bbb)) of the registry.
  struct Listener {
    std::string bus;
    std::string path;
    std::uint32_t types = 0;  // bit 0: presses, bit 1: releases
    struct Key {
      std::int32_t keycode = 0;
      std::int32_t keysym = 0;
      std::string text;
      bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;   // none: every key
    std::uint32_t mask = 0;  // the modifiers held, exactly
    bool global = false;     // hears the window system, not the toolkits
    bool operator==(const Listener&) const = default;
  };

  // The reply to GetKeystrokeListeners: the whole list anew. False (and
  // the list kept) where the reply is not one.
  bool Replace(DBusMessage* reply);
  // KeystrokeListenerRegistered or ...Deregistered.
  void Added(DBusMessage* signal);
  void Removed(DBusMessage* signal);
  // A listener's bus name left the bus: its listeners are gone.
  void RemoveBus(const std::string& bus);

  // Whether a listener wants to hear `key` with its modifiers.
  [[nodiscard]] bool Want(const KeyStroke& key) const;
  [[nodiscard]] bool Empty() const { return m_listeners.empty(); }

 private:
  std::vector<Listener> m_listeners;
};

}  // namespace mp
