/*
 * Hands out the connection's events in the server's order: those a waiting caller passed over are
 * kept in m_held, which is searched or emptied before xcb is asked for more.
 */
#include "platform/host/x11/x11_events.h"

#include <poll.h>

#include <algorithm>
#include <utility>

namespace mp {

X11Event X11Events::Next(bool readSocket) {
  if (!m_held.empty()) {
    X11Event event = std::move(m_held.front());
    m_held.pop_front();
    return event;
  }
  xcb_connection_t* c = m_connection->Get();
  return X11Event(readSocket ? xcb_poll_for_event(c) : xcb_poll_for_queued_event(c));
}

X11Event X11Events::Take(const std::function<bool(const xcb_generic_event_t*)>& wanted,
                         std::chrono::steady_clock::time_point deadline) {
  const auto held = std::find_if(m_held.begin(), m_held.end(),
                                 [&](const X11Event& event) { return wanted(event.get()); });
  if (held != m_held.end()) {
    X11Event event = std::move(*held);
    m_held.erase(held);
    return event;
  }
  // A request still buffered would bring no answer while poll sleeps.
  m_connection->Flush();
  xcb_connection_t* c = m_connection->Get();
  for (;;) {
    // Drained before the deadline is looked at, so a deadline already past still gets one full
    // read.
    while (X11Event event{xcb_poll_for_event(c)}) {
      if (wanted(event.get())) return event;
      m_held.push_back(std::move(event));
    }
    m_connection->EndIfLost();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The cast truncates: 0.9 ms left counts as 0 and ends the wait.
    if (left.count() <= 0) return {};
    pollfd fd{m_connection->FileDescriptor(), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));  // EINTR (a signal) just checks again
  }
}

bool X11Events::HoldsEvents() {
  // xcb's queue cannot be looked at without taking from it, so the events move to m_held.
  while (X11Event event{xcb_poll_for_queued_event(m_connection->Get())}) {
    m_held.push_back(std::move(event));
  }
  return !m_held.empty();
}

}  // namespace mp
