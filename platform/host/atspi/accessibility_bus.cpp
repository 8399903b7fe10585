#include "platform/host/atspi/accessibility_bus.h"

#include <dbus/dbus.h>

#include <cstdlib>

namespace mp {

namespace {

constexpr const char* kService = "org.a11y.Bus";
constexpr const char* kPath = "/org/a11y/bus";
constexpr int kTimeoutMs = 1000;

// A call to the running service only: a service D-Bus could start for it
// would start just to say that accessibility is off.
DBusMessage* Call(DBusConnection* bus, DBusMessage* call) {
  dbus_message_set_auto_start(call, FALSE);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, kTimeoutMs, nullptr);
  dbus_message_unref(call);
  return reply;
}

bool StatusFlag(DBusConnection* bus, const char* name) {
  DBusMessage* call =
      dbus_message_new_method_call(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
  if (call == nullptr) return false;
  const char* iface = "org.a11y.Status";
  dbus_message_append_args(call, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &name,
                           DBUS_TYPE_INVALID);
  DBusMessage* reply = Call(bus, call);
  if (reply == nullptr) return false;
  dbus_bool_t value = FALSE;
  DBusMessageIter it;
  DBusMessageIter variant;
  if (dbus_message_iter_init(reply, &it) &&
      dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_VARIANT) {
    dbus_message_iter_recurse(&it, &variant);
    if (dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_BOOLEAN) {
      dbus_message_iter_get_basic(&variant, &value);
    }
  }
  dbus_message_unref(reply);
  return value != FALSE;
}

std::optional<std::string> AskAddress(DBusConnection* bus) {
  if (!dbus_bus_name_has_owner(bus, kService, nullptr)) return std::nullopt;
  if (!StatusFlag(bus, "IsEnabled") && !StatusFlag(bus, "ScreenReaderEnabled")) return std::nullopt;
  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "GetAddress");
  if (call == nullptr) return std::nullopt;
  DBusMessage* reply = Call(bus, call);
  if (reply == nullptr) return std::nullopt;
  const char* address = nullptr;
  std::optional<std::string> result;
  if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID) &&
      address != nullptr && address[0] != '\0') {
    result = address;
  }
  dbus_message_unref(reply);
  return result;
}

}  // namespace

std::optional<std::string> AccessibilityBusAddress() {
  if (const char* set = std::getenv("AT_SPI_BUS_ADDRESS"); set != nullptr && set[0] != '\0') {
    return std::string(set);
  }
  // No session bus address at all: no desktop to ask (the SDL host has made
  // sure that a missing bus fails at once rather than being started).
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, nullptr);
  if (bus == nullptr) return std::nullopt;
  dbus_connection_set_exit_on_disconnect(bus, FALSE);
  std::optional<std::string> address = AskAddress(bus);
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return address;
}

}  // namespace mp
