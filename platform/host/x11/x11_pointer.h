// The pointer's events on X11 as the program's: presses, releases, moves,
// wheel notches (X's buttons 4 to 7) and the pointer leaving the window.
// The window selects them itself and holds no grab: X grabs the pointer at
// a press and lets it go at the last release, so every move of a drag comes
// to the window, outside it too, in order with the rest of the input. A
// passive grab would take the window manager's click-to-focus from it.
#pragma once

#include <xcb/xcb.h>

#include <optional>

#include "platform/host/host.h"

namespace mp {

// The program's modifier bits for an X state.
[[nodiscard]] unsigned ModsFromX(unsigned state);

class X11Pointer {
 public:
  explicit X11Pointer(xcb_window_t window) : m_window(window) {}

  // The event for one of X's pointer events, if any; nothing for the
  // events that are no pointer's.
  std::optional<HostEvent> Translate(const xcb_generic_event_t* event);
  // The leave that waits for the move to where the pointer left, once.
  std::optional<HostEvent> TakeLeave();

 private:
  std::optional<HostEvent> TranslateLeave(const xcb_leave_notify_event_t& x);
  // Whether `e` is a move to where the last one went, with nothing between:
  // X follows the pointer's entering with a motion to the same place.
  // - The window ignores such a move itself (TForm::HandleMouseMove: the
  //   rule is the window's); dropping it here only keeps it out of the
  //   recording, where it would be a line that replays to nothing.
  bool MovesNowhere(const HostEvent& e);

  xcb_window_t m_window;
  bool m_leavePending = false;
  std::optional<TPoint> m_lastMove;
};

}  // namespace mp
