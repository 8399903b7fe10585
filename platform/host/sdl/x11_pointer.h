// The pointer on X11, where SDL 2 loses places of it. Its mouse moves come
// from X's input extension, which reports nothing outside the window during
// a drag, and SDL's own capture lets the pointer go as soon as it leaves
// the window; entering the window, SDL takes the place it enters at for the
// one it already has and reports no move there. So on X11 the window holds
// a grab of its own from each press to the last release, the X server
// activating it at the press itself, and the host takes presses, releases,
// crossings and the moves of a drag from X's core events, which SDL passes
// on as SDL_SYSWMEVENT. SDL's moves serve only while no button is held.
#pragma once

#include <optional>

#include "platform/host/host.h"

struct SDL_Window;
union SDL_Event;

namespace mp {

class X11Pointer {
 public:
  // Takes over the pointer of `window` where SDL drives an X11 window;
  // false (and nothing done) elsewhere.
  bool Attach(SDL_Window* window);
  [[nodiscard]] bool Attached() const { return m_window != 0; }

  // The platform's mouse event for X's report in `event`: a move for a
  // motion or a crossing (which carries the pointer's place too), a press
  // or release of the three buttons; in window pixels, outside the window
  // during a drag, with the modifier keys X says are held.
  std::optional<HostEvent> Translate(const SDL_Event& event);
  // Whether one of SDL's own mouse events is to be used.
  [[nodiscard]] bool UsesSdlEvent(const SDL_Event& event) const;
  // The keyboard focus moved: SDL lets every pointer grab go then, so a
  // drag that goes on takes it back.
  void FocusChanged();

 private:
  void* m_display = nullptr;  // SDL's Display*
  unsigned long m_window = 0;
  unsigned m_buttonsHeld = 0;  // X's Button1Mask ... as of the last event
  bool m_activeGrab = false;   // taken back after a focus change
};

}  // namespace mp
