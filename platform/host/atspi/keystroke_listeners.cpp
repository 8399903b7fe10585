/*
 * Keeps the list of keystroke listeners and decides whether a key is wanted by one of them.
 * Replace loads the whole list from a method reply, Added and Removed change it by signal, and
 * RemoveBus drops the entries of one bus name. All parsing goes through ReadListener, which yields
 * a listener only if every field has the expected type, so a malformed message leaves the list as
 * it was. Want then matches a key against the types, modifiers and keys of each entry.
 */
#include "platform/host/atspi/keystroke_listeners.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <optional>

namespace mp {

namespace {

constexpr std::uint32_t kKeyboardModifiers = 0xFF;  // Shift, Lock, Control, Mod1-Mod5

// The type is a parameter because object paths are read the same way as strings but carry another
// type code.
std::optional<std::string> ReadString(DBusMessageIter& it, int type) {
  if (dbus_message_iter_get_arg_type(&it) != type) return std::nullopt;
  const char* value = nullptr;
  dbus_message_iter_get_basic(&it, &value);
  dbus_message_iter_next(&it);
  return std::string(value != nullptr ? value : "");
}

// T must be exactly as wide as the D-Bus type, since libdbus writes the value through a plain
// pointer: dbus_bool_t for a boolean, not bool.
template <typename T>
std::optional<T> ReadNumber(DBusMessageIter& it, int type) {
  if (dbus_message_iter_get_arg_type(&it) != type) return std::nullopt;
  T value{};
  dbus_message_iter_get_basic(&it, &value);
  dbus_message_iter_next(&it);
  return value;
}

// Leaves `entry` on the struct it read; the loop in ReadListener moves on to the next one.
std::optional<KeystrokeListeners::Listener::Key> ReadKey(DBusMessageIter& entry) {
  if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRUCT) return std::nullopt;
  DBusMessageIter it;
  dbus_message_iter_recurse(&entry, &it);
  const auto keycode = ReadNumber<dbus_int32_t>(it, DBUS_TYPE_INT32);
  const auto keysym = ReadNumber<dbus_int32_t>(it, DBUS_TYPE_INT32);
  auto text = ReadString(it, DBUS_TYPE_STRING);
  if (!keycode || !keysym || !text) return std::nullopt;
  return KeystrokeListeners::Listener::Key{*keycode, *keysym, std::move(*text)};
}

// One (souua(iisi)u(bbb)) at `entry`.
std::optional<KeystrokeListeners::Listener> ReadListener(DBusMessageIter& entry) {
  if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRUCT) return std::nullopt;
  DBusMessageIter it;
  dbus_message_iter_recurse(&entry, &it);
  KeystrokeListeners::Listener listener;
  auto bus = ReadString(it, DBUS_TYPE_STRING);
  auto path = ReadString(it, DBUS_TYPE_OBJECT_PATH);
  const auto kind = ReadNumber<dbus_uint32_t>(it, DBUS_TYPE_UINT32);
  const auto types = ReadNumber<dbus_uint32_t>(it, DBUS_TYPE_UINT32);
  // The array is checked before recursing into it, as libdbus allows that only on a container.
  if (!bus || !path || !kind || !types || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_ARRAY) {
    return std::nullopt;
  }
  DBusMessageIter keys;
  dbus_message_iter_recurse(&it, &keys);
  // An empty array ends the loop at once and leaves `keys` empty, which Want takes as every key.
  while (dbus_message_iter_get_arg_type(&keys) != DBUS_TYPE_INVALID) {
    std::optional<KeystrokeListeners::Listener::Key> key = ReadKey(keys);
    if (!key) return std::nullopt;
    listener.keys.push_back(std::move(*key));
    dbus_message_iter_next(&keys);
  }
  dbus_message_iter_next(&it);
  const auto mask = ReadNumber<dbus_uint32_t>(it, DBUS_TYPE_UINT32);
  if (!mask || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRUCT) return std::nullopt;
  DBusMessageIter mode;
  dbus_message_iter_recurse(&it, &mode);
  // All three flags must be present for the entry to count, but only the last is kept; `kind`
  // above is likewise checked and then dropped.
  const auto synchronous = ReadNumber<dbus_bool_t>(mode, DBUS_TYPE_BOOLEAN);
  const auto preemptive = ReadNumber<dbus_bool_t>(mode, DBUS_TYPE_BOOLEAN);
  const auto global = ReadNumber<dbus_bool_t>(mode, DBUS_TYPE_BOOLEAN);
  if (!synchronous || !preemptive || !global) return std::nullopt;
  listener.bus = std::move(*bus);
  listener.path = std::move(*path);
  listener.types = *types;
  listener.mask = *mask;
  listener.global = *global != FALSE;
  return listener;
}

std::optional<KeystrokeListeners::Listener> SignalListener(DBusMessage* signal) {
  DBusMessageIter args;
  if (!dbus_message_iter_init(signal, &args)) return std::nullopt;
  return ReadListener(args);
}

}  // namespace

bool KeystrokeListeners::Replace(DBusMessage* reply) {
  DBusMessageIter args;
  // An error reply is turned away here, before its arguments are looked at.
  if (dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
      !dbus_message_iter_init(reply, &args) ||
      dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY) {
    return false;
  }
  // Collected apart from m_listeners, so that one bad entry, even the last, leaves the old list
  // whole.
  std::vector<Listener> listeners;
  DBusMessageIter entries;
  dbus_message_iter_recurse(&args, &entries);
  while (dbus_message_iter_get_arg_type(&entries) != DBUS_TYPE_INVALID) {
    std::optional<Listener> listener = ReadListener(entries);
    if (!listener) return false;
    listeners.push_back(std::move(*listener));
    dbus_message_iter_next(&entries);
  }
  m_listeners = std::move(listeners);
  return true;
}

void KeystrokeListeners::Added(DBusMessage* signal) {
  if (std::optional<Listener> listener = SignalListener(signal)) {
    m_listeners.push_back(std::move(*listener));
  }
}

void KeystrokeListeners::Removed(DBusMessage* signal) {
  const std::optional<Listener> listener = SignalListener(signal);
  if (!listener) return;
  // One registration of it: the same listener may be there once per mask.
  const auto it = std::find(m_listeners.begin(), m_listeners.end(), *listener);
  if (it != m_listeners.end()) m_listeners.erase(it);
}

void KeystrokeListeners::RemoveBus(const std::string& bus) {
  // Unlike Removed, this takes out every registration under the bus name, whatever its path, keys
  // or mask.
  std::erase_if(m_listeners, [&bus](const Listener& l) { return l.bus == bus; });
}

bool KeystrokeListeners::Want(const KeyStroke& key) const {
  // These are bits to test in a listener's `types`: a listener with 3 gets presses and releases,
  // one with 2 only releases.
  const std::uint32_t type = key.press ? 1U : 2U;
  // Bits above the low eight are dropped before comparing. With modifiers 0x105 `held` is 0x05,
  // which a mask of 0x05 matches; masks of 0x01 or 0 do not, because the comparison is exact.
  const std::uint32_t held = key.modifiers & kKeyboardModifiers;
  return std::any_of(m_listeners.begin(), m_listeners.end(), [&](const Listener& l) {
    if (l.global || (l.types & type) == 0) return false;
    // A mask beyond the keyboard's modifiers is taken as any modifiers.
    if ((l.mask & ~kKeyboardModifiers) == 0 && l.mask != held) return false;
    if (l.keys.empty()) return true;
    // One matching field is enough. Zero codes and an empty text are skipped as unset; otherwise a
    // listener's key given by keysym alone would also match any keystroke whose keycode is 0 or
    // whose text is empty.
    return std::any_of(l.keys.begin(), l.keys.end(), [&key](const Listener::Key& k) {
      return (k.keycode != 0 && static_cast<std::uint32_t>(k.keycode) == key.keycode) ||
             (k.keysym != 0 && static_cast<std::uint32_t>(k.keysym) == key.keysym) ||
             (!k.text.empty() && k.text == key.text);
    });
  });
}

}  // namespace mp
