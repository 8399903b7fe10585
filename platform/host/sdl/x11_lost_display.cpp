#include "platform/host/sdl/x11_lost_display.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace mp {

namespace {

std::string& ProgramName() {
  static std::string name;
  return name;
}

// Xlib calls this from inside whatever call found the connection gone, with
// the display's lock held: there is nothing left to clean up on a server
// that is gone, and static destructors or exit handlers that spoke to it
// would only come back here, so the process ends without them.
[[noreturn]] int EndOnLostDisplay(Display* display) {
  std::fprintf(stderr, "%s: the connection to the display \"%s\" was lost\n", ProgramName().c_str(),
               DisplayString(display));
  std::_Exit(1);
}

}  // namespace

void EndProcessWhenDisplayLost(std::string programName) {
  ProgramName() = std::move(programName);
  XSetIOErrorHandler(EndOnLostDisplay);
  // A request written to a server that has just gone (a present during a
  // drag) would otherwise end the process by SIGPIPE before any read finds
  // the connection lost; the failed write now reports the loss itself.
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace mp
