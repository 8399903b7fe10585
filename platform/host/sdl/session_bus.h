// SDL reaches the session bus for input methods and for holding off the
// screensaver. Where the desktop has no session bus, the D-Bus library would
// start one of its own for the X display ("autolaunch"), which outlives the
// program; the SDL host keeps it from doing so before SDL starts.
#pragma once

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

// Looks at the environment and at the X display (a Display*, may be null)
// and, where there is no session bus, sets DBUS_SESSION_BUS_ADDRESS to an
// address that fails at once: SDL then goes without input methods over
// D-Bus and without holding off the screensaver (which the program does not
// ask for), and starts nothing.
void KeepSessionBusFromStarting(void* x11Display);

}  // namespace mp
