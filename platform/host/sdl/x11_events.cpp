/*
 * Hands out events from two places: m_held, which Take and HoldsEvents fill, and xcb's own queue
 * behind it. What is in m_held arrived before anything still in xcb, so looking there first keeps
 * the order of arrival. Only Take waits, and only when neither place has a match.
 */
#include "platform/host/sdl/x11_events.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace mp {

namespace {

// The top bit of an event's type says another client sent it.
constexpr unsigned kEventTypeMask = 0x7F;

xcb_connection_t* AsConnection(void* connection) {
  return static_cast<xcb_connection_t*>(connection);
}

}  // namespace

unsigned X11EventType(const void* event) {
  return static_cast<const xcb_generic_event_t*>(event)->response_type & kEventTypeMask;
}

void X11EventFree::operator()(void* event) const {
  std::free(event);
}

X11Events::X11Events(void* connection)
    : m_display(connection), m_connection(XGetXCBConnection(static_cast<Display*>(connection))) {
  XSetEventQueueOwner(static_cast<Display*>(connection), XCBOwnsEventQueue);
}

X11Event X11Events::Next(bool readSocket) {
  if (!m_held.empty()) {
    X11Event event = std::move(m_held.front());
    m_held.pop_front();
    return event;
  }
  xcb_connection_t* connection = AsConnection(m_connection);
  return X11Event(readSocket ? xcb_poll_for_event(connection)
                             : xcb_poll_for_queued_event(connection));
}

X11Event X11Events::Take(const std::function<bool(const void* event)>& wanted,
                         std::chrono::steady_clock::time_point deadline) {
  const auto held = std::find_if(m_held.begin(), m_held.end(),
                                 [&](const X11Event& event) { return wanted(event.get()); });
  if (held != m_held.end()) {
    X11Event event = std::move(*held);
    m_held.erase(held);
    return event;
  }
  // The requests whose answers are awaited may still be in Xlib's buffer.
  XFlush(static_cast<Display*>(m_display));
  xcb_connection_t* connection = AsConnection(m_connection);
  for (;;) {
    // Empties xcb before sleeping, since events it has already read off the socket would not wake
    // the poll below.
    while (X11Event event{xcb_poll_for_event(connection)}) {
      if (wanted(event.get())) return event;
      m_held.push_back(std::move(event));
    }
    // Comes after the drain, so events that arrived before the loss still get their chance;
    // without it the closed socket would end each poll at once and the loop would spin until the
    // deadline.
    if (Lost()) return {};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A deadline already past still gets one look at what has arrived. Fractions are cut off: with
    // 0.4 ms left the count is 0 and the wait ends.
    if (left.count() <= 0) return {};
    pollfd fd{FileDescriptor(), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));  // EINTR (a signal) just checks again
  }
}

bool X11Events::HoldsEvents() {
  // Appends behind the events already held, without reading the socket.
  while (X11Event event{xcb_poll_for_queued_event(AsConnection(m_connection))}) {
    m_held.push_back(std::move(event));
  }
  return !m_held.empty();
}

int X11Events::FileDescriptor() const {
  return xcb_get_file_descriptor(AsConnection(m_connection));
}

bool X11Events::Lost() const {
  return xcb_connection_has_error(AsConnection(m_connection)) != 0;
}

}  // namespace mp
