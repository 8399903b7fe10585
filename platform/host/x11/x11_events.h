// The connection's events, read in one place and handed out in the order
// the server sent them. A part of the host that waits for one answer (the
// clipboard's reading) takes it out; what came before and after stays here,
// in order, for the loop.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>

#include "platform/host/x11/x11_connection.h"

namespace mp {

struct X11EventFree {
  void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using X11Event = std::unique_ptr<xcb_generic_event_t, X11EventFree>;

// An event's type (XCB_BUTTON_PRESS and so on), whether the server or
// another client sent it; 0 for an error.
[[nodiscard]] inline unsigned X11EventType(const xcb_generic_event_t* event) {
  constexpr unsigned kSentByClient = 0x80;
  return event->response_type & ~kSentByClient & 0xFFU;
}

class X11Events {
 public:
  explicit X11Events(const X11Connection& connection) : m_connection(&connection) {}

  // The next event, in order, or none; the socket is read (without waiting)
  // only with `readSocket`.
  X11Event Next(bool readSocket);
  // The first event `wanted` accepts, waiting for it until `deadline`; the
  // others read meanwhile stay for Next(). None at the deadline.
  X11Event Take(const std::function<bool(const xcb_generic_event_t*)>& wanted,
                std::chrono::steady_clock::time_point deadline);
  // Whether events have been received that Next() has not given yet: those
  // xcb read while waiting for a reply would not wake a poll of the socket.
  [[nodiscard]] bool HoldsEvents();

 private:
  const X11Connection* m_connection;
  std::deque<X11Event> m_held;
};

}  // namespace mp
