// The message box the loop shows for an error: a small window of the
// host's own with a stop sign, the text in X's core "fixed" font and an OK
// button, transient for the program's window. It waits, modal, until OK is
// clicked, Enter, Escape or Space is pressed, or the window manager closes
// it; the program's own window's events wait meanwhile, in order. The text
// also goes to standard error, so that it is never lost.
#pragma once

#include <xcb/xcb.h>

#include <string>
#include <vector>

#include "platform/host/x11/x11_connection.h"
#include "platform/host/x11/x11_events.h"

namespace mp {

// The text as lines of at most `width` characters, broken at spaces where
// it can be; characters beyond ASCII shown as '?' (the core font's
// encoding is Latin-1 at best).
std::vector<std::string> MessageLines(const std::string& text, std::size_t width);

void ShowMessageBox(const X11Connection& connection, X11Events& events, xcb_window_t owner,
                    const std::string& caption, const std::string& text);

}  // namespace mp
