/*
 * Keeps the list of watches libdbus has registered for one connection and, when asked, polls their
 * descriptors and hands back what is ready. libdbus fills and empties the list through the static
 * callbacks, which find the object again through the data pointer. WantsWrite and Handle work from
 * that list.
 */
#include "platform/host/atspi/connection_watches.h"

#include <poll.h>

#include <algorithm>

namespace mp {

ConnectionWatches::ConnectionWatches(DBusConnection* connection) : m_connection(connection) {
  // libdbus keeps `this` as the callbacks' data and calls Add during this call for watches it
  // already has.
  dbus_connection_set_watch_functions(connection, &Add, &Remove, &Toggled, this, nullptr);
}

ConnectionWatches::~ConnectionWatches() {
  // The connection must still be valid here: libdbus calls Remove for the watches it holds before
  // it drops the callbacks, while m_watches still exists.
  dbus_connection_set_watch_functions(m_connection, nullptr, nullptr, nullptr, nullptr, nullptr);
}

dbus_bool_t ConnectionWatches::Add(DBusWatch* watch, void* self) {
  static_cast<ConnectionWatches*>(self)->m_watches.push_back(watch);
  return TRUE;
}

void ConnectionWatches::Remove(DBusWatch* watch, void* self) {
  std::vector<DBusWatch*>& watches = static_cast<ConnectionWatches*>(self)->m_watches;
  watches.erase(std::remove(watches.begin(), watches.end(), watch), watches.end());
}

void ConnectionWatches::Toggled(DBusWatch* /*watch*/, void* /*self*/) {
  // Each watch is asked whether it is enabled when it is used.
}

bool ConnectionWatches::WantsWrite() const {
  return std::any_of(m_watches.begin(), m_watches.end(), [](DBusWatch* watch) {
    return dbus_watch_get_enabled(watch) != FALSE &&
           (dbus_watch_get_flags(watch) & DBUS_WATCH_WRITABLE) != 0;
  });
}

void ConnectionWatches::Handle() {
  // libdbus may add and remove watches while one is handled: each is looked
  // up again before it is used.
  const std::vector<DBusWatch*> watches = m_watches;
  for (DBusWatch* watch : watches) {
    if (std::find(m_watches.begin(), m_watches.end(), watch) == m_watches.end()) continue;
    if (dbus_watch_get_enabled(watch) == FALSE) continue;
    const unsigned flags = dbus_watch_get_flags(watch);
    pollfd fd{dbus_watch_get_unix_fd(watch), 0, 0};
    if ((flags & DBUS_WATCH_READABLE) != 0) fd.events |= POLLIN;
    if ((flags & DBUS_WATCH_WRITABLE) != 0) fd.events |= POLLOUT;
    if (fd.fd < 0 || poll(&fd, 1, 0) <= 0) continue;
    // Hangups and errors are reported by poll unasked, so POLLIN with POLLHUP becomes READABLE
    // with HANGUP.
    unsigned ready = 0;
    if ((fd.revents & POLLIN) != 0) ready |= DBUS_WATCH_READABLE;
    if ((fd.revents & POLLOUT) != 0) ready |= DBUS_WATCH_WRITABLE;
    if ((fd.revents & POLLHUP) != 0) ready |= DBUS_WATCH_HANGUP;
    if ((fd.revents & (POLLERR | POLLNVAL)) != 0) ready |= DBUS_WATCH_ERROR;
    if (ready != 0) dbus_watch_handle(watch, ready);
  }
}

}  // namespace mp
