// What the program does when its X server goes away under it (the server
// ended, or the connection to it broke): nothing can go on without the
// display, so the process ends at once with one line that says so.
#pragma once

#include <string>

namespace mp {

// From here on, a lost connection to the X server, SDL's or the program's
// own (Xlib has one such handler per process), ends the process with status
// 1 and the line `PROGRAM: the connection to the display "NAME" was lost`
// on standard error, in place of Xlib's own report, also when the loss is
// first met writing to the server (SIGPIPE is ignored from here on).
void EndProcessWhenDisplayLost(std::string programName);

}  // namespace mp
