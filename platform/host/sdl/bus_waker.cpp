#include "platform/host/sdl/bus_waker.h"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace mp {

BusWaker::BusWaker(int fd, std::uint32_t sdlEventType) : m_fd(fd), m_eventType(sdlEventType) {
  if (pipe(m_stopPipe) != 0) {
    m_stopPipe[0] = m_stopPipe[1] = -1;
    return;  // no thread: requests wait for the window's next event
  }
  m_thread = std::thread([this] { Watch(); });
}

BusWaker::~BusWaker() {
  if (m_thread.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_one();
    WakeToStop();
    m_thread.join();
  }
  for (const int end : m_stopPipe) {
    if (end >= 0) close(end);
  }
}

// Wakes the watcher from its poll: one byte on the stop pipe or, should the
// write fail, the pipe's hang-up once its write end is closed.
void BusWaker::WakeToStop() {
  const char stop = 0;
  ssize_t written = 0;
  do {
    written = write(m_stopPipe[1], &stop, 1);
  } while (written < 0 && errno == EINTR);
  if (written != 1) {
    close(m_stopPipe[1]);
    m_stopPipe[1] = -1;
  }
}

void BusWaker::Served() {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_armed) return;
    m_armed = true;
  }
  m_wake.notify_one();
}

void BusWaker::Watch() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [this] { return m_armed || m_stopping; });
      if (m_stopping) return;
    }
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;  // a signal: watch on
    if ((fds[1].revents & (POLLIN | POLLHUP)) != 0) return;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_armed = false;
    }
    SDL_Event wake{};
    wake.type = m_eventType;
    SDL_PushEvent(&wake);
  }
}

}  // namespace mp
