// The pointer on X11, where SDL 2 loses places of it during a drag. Its
// moves come from X's input extension, which reports nothing outside the
// window unless the pointer is grabbed, and SDL lets every grab of its own
// connection go when the pointer comes back into the window; entering the
// window, it also takes the place it enters at for the one it already has
// and reports no move there. So the SDL host holds the pointer itself,
// through the program's own X connection: a passive grab of every button on the
// window, which the X server turns into a grab at the press itself and ends
// at the last release. Every press, release and move of a drag, outside the
// window too, then comes on that connection, in order, and so does every
// notch of the wheel (X's buttons 4 to 7). The same connection also takes
// the moves with no button held and the pointer entering and leaving the
// window, so that every piece of pointer input comes in the order the user
// made it: SDL's connection would let a press overtake the move before it.
#pragma once

#include <csignal>
#include <optional>

#include "platform/host/host.h"
#include "platform/host/sdl/x11_events.h"

struct SDL_Window;
union SDL_Event;

namespace mp {

class X11Pointer {
 public:
  X11Pointer() = default;
  ~X11Pointer() = default;
  X11Pointer(const X11Pointer&) = delete;
  X11Pointer& operator=(const X11Pointer&) = delete;

  // Holds the pointer for `window` on `connection` (the program's own
  // Display*, whose events `events` reads; both must outlive this) where SDL
  // drives an X11 window; false (and nothing done) elsewhere.
  bool Attach(SDL_Window* window, void* connection, X11Events& events);
  [[nodiscard]] bool Attached() const { return m_display != nullptr; }

  // The next press, release, move of a drag or wheel notch already
  // received, without waiting. The connection is read only after a wait
  // found it readable, and then once: a drag costs one read of the X socket
  // per batch of moves. In window pixels (outside the window too), with the
  // modifier keys X says are held.
  std::optional<HostEvent> Poll();
  // Sleeps until this connection or SDL's (or `alsoFd`, when not negative)
  // has something to read, or `alsoFd` can be written to where
  // `alsoWritable`, at most `timeoutMs` (no limit when negative);
  // without `watchConnections`, for `timeoutMs` whatever comes. True when
  // SDL's events are to be pumped: its connection has something, or a signal
  // (which SDL turns into a quit) ended the wait.
  bool Wait(int timeoutMs, bool watchConnections = true, int alsoFd = -1,
            bool alsoWritable = false);
  // Whether one of SDL's own events is to be used: none of the pointer's
  // (presses, releases, wheel turns, moves, the window's leave) is.
  [[nodiscard]] bool UsesSdlEvent(const SDL_Event& event) const;

 private:
  std::optional<HostEvent> Translate(const void* xcbEvent);
  std::optional<HostEvent> TranslateLeave(const void* xcbEvent);
  // Whether `e` is a move to where the last one went, with nothing between:
  // X follows the pointer's entering with a motion to the same place.
  bool MovesNowhere(const HostEvent& e);

  void* m_display = nullptr;      // the program's own Display*
  X11Events* m_events = nullptr;  // the events of m_display
  bool m_readable = false;        // the last wait found the connection readable
  // The signals SDL turns into a quit are held back but while waiting, so
  // that one arriving between the last pump and the wait still ends it.
  sigset_t m_waitMask{};
  void* m_sdlDisplay = nullptr;  // SDL's, to wait on
  // The sequence number of what Xlib last read on SDL's connection, as of
  // the last look at what xcb holds of it.
  unsigned long m_sdlLastRead = 0;
  unsigned long m_window = 0;
  // The pointer left the window: given after the move to where it left.
  bool m_leavePending = false;
  std::optional<TPoint> m_lastMove;  // where the last event given, a move, went
};

}  // namespace mp
