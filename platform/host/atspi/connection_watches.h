// What libdbus wants of a connection's socket, told through its watch
// functions: whether it waits to read, to write or both. The bridge hands
// it the socket's readiness when the host's wait finds it, and libdbus then
// reads and writes only what the socket takes at once: nothing here waits.
#pragma once

#include <dbus/dbus.h>

#include <vector>

namespace mp {

class ConnectionWatches {
 public:
  explicit ConnectionWatches(DBusConnection* connection);
  ~ConnectionWatches();
  ConnectionWatches(const ConnectionWatches&) = delete;
  ConnectionWatches& operator=(const ConnectionWatches&) = delete;

  // Whether libdbus has bytes (a message, the greeting) the socket has not
  // taken yet.
  [[nodiscard]] bool WantsWrite() const;
  // Asks the socket, without waiting, what it is ready for, and lets libdbus
  // read and write that much.
  void Handle();

 private:
  static dbus_bool_t Add(DBusWatch* watch, void* self);
  static void Remove(DBusWatch* watch, void* self);
  static void Toggled(DBusWatch* watch, void* self);

  DBusConnection* m_connection;
  std::vector<DBusWatch*> m_watches;
};

}  // namespace mp
