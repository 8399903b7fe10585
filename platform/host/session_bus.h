// The accessibility bridge (and, under SDL, the input methods) reach the
// session bus. Where the desktop has no session bus, the D-Bus library
// would start one of its own for the X display ("autolaunch"), which
// outlives the program; the hosts keep it from doing so at their start.
#pragma once

#include <functional>
#include <string>

namespace mp {

// What the desktop offers for a session bus.
struct SessionBusFacts {
  std::string address;         // DBUS_SESSION_BUS_ADDRESS, as set
  bool userBusSocket = false;  // $XDG_RUNTIME_DIR/bus is a socket
  bool displayHasBus = false;  // a bus started earlier serves this X display
};

// Whether a session bus is there to be reached, so that nothing needs to be
// started for it.
bool HasSessionBus(const SessionBusFacts& facts);

// The X selection a bus started for the X display owns: named after the
// user and the machine; empty where either is unknown.
std::string DisplayBusSelection();

// Looks at the environment and, through `selectionOwned` (which tells
// whether an X selection of that name has an owner; empty without X), at
// the X display. Where there is no session bus, sets
// DBUS_SESSION_BUS_ADDRESS to an address that fails at once, so that
// nothing is started.
void KeepSessionBusFromStarting(const std::function<bool(const std::string&)>& selectionOwned);

}  // namespace mp
