// The events of the program's own X connection, read in one place and
// handed to the part of the host each is for. The pointer takes its presses
// and moves in order; the clipboard waits for the answers to its requests.
// What one of them reads while looking for its own stays here, in order,
// for the other. xcb holds the connection's events (Xlib's queue stays
// empty), and the socket is read only when asked to: Xlib would try it once
// more after each event.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace mp {

struct X11EventFree {
  void operator()(void* event) const;
};
// One event as xcb delivers it (an xcb_generic_event_t).
using X11Event = std::unique_ptr<void, X11EventFree>;

// An event's type (XCB_BUTTON_PRESS and so on), whether the server or
// another client sent it; 0 for an error.
[[nodiscard]] unsigned X11EventType(const void* event);

class X11Events {
 public:
  // Takes the events of `connection` (the program's own Display*, which
  // must outlive this) over from Xlib, before any has been read.
  explicit X11Events(void* connection);
  X11Events(const X11Events&) = delete;
  X11Events& operator=(const X11Events&) = delete;

  // The next event received, in order, or none; the socket is read (once)
  // only with `readSocket`.
  X11Event Next(bool readSocket);
  // The first event `wanted` accepts, waiting for it until `deadline`; the
  // others read meanwhile stay for Next(). None at the deadline or when the
  // connection is lost.
  X11Event Take(const std::function<bool(const void* event)>& wanted,
                std::chrono::steady_clock::time_point deadline);
  // Whether events have been received that Next() has not given yet: those
  // read while the program waited for a reply would not wake a poll of
  // the socket.
  [[nodiscard]] bool HoldsEvents();
  // The socket, to wait on.
  [[nodiscard]] int FileDescriptor() const;
  // Whether the server has closed the connection (it then stays readable).
  [[nodiscard]] bool Lost() const;

 private:
  void* m_display;     // Display*
  void* m_connection;  // its xcb_connection_t*
  std::deque<X11Event> m_held;
};

}  // namespace mp
