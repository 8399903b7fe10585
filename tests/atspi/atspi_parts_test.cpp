// What the bridge gives libdbus and how it reads the registry's keystroke
// listeners, without a bus: messages are built as the registry sends them.
#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/atspi/dbus_writer.h"
#include "platform/host/atspi/keystroke_listeners.h"
#include "platform/host/atspi/keysym_names.h"

namespace mp {
namespace {

TEST(ValidUtf8, InvalidBytesBecomeTheReplacementCharacter) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"mixpaint", "mixpaint"},
      {"цвет", "цвет"},
      {"mix\xe9paint", "mix\xef\xbf\xbdpaint"},                  // Latin-1 in a file name
      {"a\xe2\x82", "a\xef\xbf\xbd\xef\xbf\xbd"},                // cut off
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // overlong
      {std::string("a\0b", 3), "ab"},                            // D-Bus strings hold no NUL
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dbus::ValidUtf8(c.in), c.out) << c.in;
    EXPECT_TRUE(dbus_validate_utf8(dbus::ValidUtf8(c.in).c_str(), nullptr)) << c.in;
  }
}

TEST(ValidUtf8, AMessageTakesAnyString) {
  // libdbus ends the process on a string that is not UTF-8.
  DBusMessage* signal = dbus_message_new_signal("/a", "a.b", "C");
  ASSERT_NE(signal, nullptr);
  DBusMessageIter it;
  dbus_message_iter_init_append(signal, &it);
  dbus::AppendString(it, "mix\xe9paint\xff");
  dbus::AppendText(it, std::u32string(1, static_cast<char32_t>(0xD800)));
  const char* first = nullptr;
  const char* second = nullptr;
  ASSERT_TRUE(dbus_message_get_args(signal, nullptr, DBUS_TYPE_STRING, &first, DBUS_TYPE_STRING,
                                    &second, DBUS_TYPE_INVALID));
  EXPECT_EQ(std::string(first), "mix\xef\xbf\xbdpaint\xef\xbf\xbd");
  EXPECT_EQ(std::string(second), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
  dbus_message_unref(signal);
}

struct ListenerKey {
  std::int32_t keycode;
  std::int32_t keysym;
  const char* text;
};

// The (souua(iisi)u(bbb)) of one registration.
void AppendListener(DBusMessageIter& out, std::uint32_t types, const std::vector<ListenerKey>& keys,
                    std::uint32_t mask, bool global = false, const char* bus = ":1.5") {
  dbus::Container listener(out, DBUS_TYPE_STRUCT, nullptr);
  dbus::AppendString(listener.It(), bus);
  const char* path = "/org/a11y/atspi/listeners/0";
  dbus_message_iter_append_basic(&listener.It(), DBUS_TYPE_OBJECT_PATH, &path);
  dbus::AppendUint(listener.It(), 0);
  dbus::AppendUint(listener.It(), types);
  {
    dbus::Container list(listener.It(), DBUS_TYPE_ARRAY, "(iisi)");
    for (const ListenerKey& k : keys) {
      dbus::Container key(list.It(), DBUS_TYPE_STRUCT, nullptr);
      dbus::AppendInt(key.It(), k.keycode);
      dbus::AppendInt(key.It(), k.keysym);
      dbus::AppendString(key.It(), k.text);
      dbus::AppendInt(key.It(), 0);
    }
  }
  dbus::AppendUint(listener.It(), mask);
  dbus::Container mode(listener.It(), DBUS_TYPE_STRUCT, nullptr);
  dbus::AppendBool(mode.It(), true);
  dbus::AppendBool(mode.It(), true);
  dbus::AppendBool(mode.It(), global);
}

DBusMessage* Registered(std::uint32_t types, const std::vector<ListenerKey>& keys,
                        std::uint32_t mask, bool global = false, const char* bus = ":1.5") {
  DBusMessage* signal =
      dbus_message_new_signal("/org/a11y/atspi/registry/deviceeventcontroller",
                              "org.a11y.atspi.DeviceEventListener", "KeystrokeListenerRegistered");
  DBusMessageIter it;
  dbus_message_iter_init_append(signal, &it);
  AppendListener(it, types, keys, mask, global, bus);
  return signal;
}

KeyStroke Key(std::uint32_t keysym, std::uint32_t keycode, std::uint32_t modifiers,
              bool press = true, const char* text = "") {
  KeyStroke key;
  key.press = press;
  key.keysym = keysym;
  key.keycode = keycode;
  key.modifiers = modifiers;
  key.text = text;
  return key;
}

TEST(KeystrokeListeners, AKeyIsAskedAboutOnlyWhereAListenerWantsIt) {
  KeystrokeListeners listeners;
  EXPECT_FALSE(listeners.Want(Key('a', 38, 0)));
  // Presses and releases of every key with no modifier; presses of KP_Enter
  // (by its code) and of "t" (by its text) with Mod1 and Shift.
  for (DBusMessage* m : {Registered(3, {}, 0), Registered(1, {{104, 0, ""}, {0, 0, "t"}}, 9),
                         Registered(3, {}, 4, true)}) {
    listeners.Added(m);
    dbus_message_unref(m);
  }
  struct Case {
    KeyStroke key;
    bool wanted = false;
  };
  const Case cases[] = {
      {Key('a', 38, 0), true},
      {Key('a', 38, 0, false), true},
      {Key('a', 38, 1), false},             // Shift held: no listener for it
      {Key('a', 38, 4), false},             // only a global listener for Control
      {Key(0xff8d, 104, 9), true},          // KP_Enter with Mod1+Shift
      {Key(0xff8d, 104, 9, false), false},  // its release is not wanted
      {Key('t', 28, 9, true, "t"), true},   // by its text
      {Key('u', 30, 9, true, "u"), false},
      {Key('a', 38, 0x100), true},  // a button held is no modifier
  };
  for (const Case& c : cases) {
    EXPECT_EQ(listeners.Want(c.key), c.wanted)
        << c.key.keysym << " " << c.key.modifiers << " " << c.key.press;
  }
}

TEST(KeystrokeListeners, TheListIsReplacedAndRegistrationsGoOneByOne) {
  KeystrokeListeners listeners;
  DBusMessage* reply = dbus_message_new(DBUS_MESSAGE_TYPE_METHOD_RETURN);
  DBusMessageIter it;
  dbus_message_iter_init_append(reply, &it);
  {
    dbus::Container list(it, DBUS_TYPE_ARRAY, "(souua(iisi)u(bbb))");
    AppendListener(list.It(), 3, {}, 0);
    AppendListener(list.It(), 3, {}, 0);
    AppendListener(list.It(), 3, {}, 1, false, ":1.9");
  }
  ASSERT_TRUE(listeners.Replace(reply));
  dbus_message_unref(reply);
  EXPECT_TRUE(listeners.Want(Key('a', 38, 0)));

  // The same registration twice: one removal leaves the other.
  DBusMessage* gone = Registered(3, {}, 0);
  dbus_message_set_member(gone, "KeystrokeListenerDeregistered");
  listeners.Removed(gone);
  EXPECT_TRUE(listeners.Want(Key('a', 38, 0)));
  listeners.Removed(gone);
  EXPECT_FALSE(listeners.Want(Key('a', 38, 0)));
  dbus_message_unref(gone);

  // A listener's bus name gone from the bus takes its registrations along.
  EXPECT_TRUE(listeners.Want(Key('a', 38, 1)));
  listeners.RemoveBus(":1.9");
  EXPECT_TRUE(listeners.Empty());

  // A reply of another shape keeps the list.
  DBusMessage* again = Registered(3, {}, 0);
  listeners.Added(again);
  dbus_message_unref(again);
  DBusMessage* wrong = dbus_message_new(DBUS_MESSAGE_TYPE_METHOD_RETURN);
  dbus_message_iter_init_append(wrong, &it);
  dbus::AppendString(it, "no list");
  EXPECT_FALSE(listeners.Replace(wrong));
  dbus_message_unref(wrong);
  EXPECT_TRUE(listeners.Want(Key('a', 38, 0)));
}

TEST(KeysymNames, KeysAreNamedAsXNamesThem) {
  EXPECT_EQ(KeysymName(0xff8d), "KP_Enter");
  EXPECT_EQ(KeysymName(0xff63), "Insert");
  EXPECT_EQ(KeysymName(0xffe1), "Shift_L");
  EXPECT_EQ(KeysymName(0xffff), "Delete");
  EXPECT_EQ(KeysymName('a'), "a");
  EXPECT_EQ(KeysymName(0xe9), "é");
  EXPECT_EQ(KeysymName(0x1000444), "ф");
  EXPECT_EQ(KeysymName(0xfd01), "");
}

}  // namespace
}  // namespace mp
