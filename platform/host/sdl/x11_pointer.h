// The pointer as X reports it, for the SDL host on X11. SDL 2's own mouse
// events lose positions around the window's edge while a drag is captured
// (a move out of the window, or the point where it comes back in, can be
// dropped as "no change"), so on X11 the host takes moves, presses and
// releases from X's events, which SDL passes on as SDL_SYSWMEVENT.
#pragma once

#include <optional>

#include "platform/host/host.h"

union SDL_Event;

namespace mp {

// The platform's mouse event for X's report in `event` when it concerns
// the X window `window`: a move (crossings included, which carry the
// pointer's position too), a press or a release of the three buttons, in
// window pixels (outside the window while the pointer is grabbed) with the
// modifier keys X says are held. Nothing for every other event.
std::optional<HostEvent> X11PointerEvent(const SDL_Event& event, unsigned long window);

}  // namespace mp
