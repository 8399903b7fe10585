/*
 * Runs a thread that alternates between two sleeps: in poll while armed, and on the condition
 * variable from the moment it has posted its SDL event until Served arms it again. The mutex
 * guards the armed, writing and stopping flags, and a pipe polled beside the connection interrupts
 * the first sleep.
 */
#include "platform/host/sdl/bus_waker.h"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace mp {

namespace {

constexpr char kStop = 0;
constexpr char kLookAgain = 1;

}  // namespace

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
    // The thread may be in either sleep, so both are ended: the notify reaches the condition
    // variable, the byte reaches poll. The pipe is closed only after the join, as the thread still
    // polls it.
    m_wake.notify_one();
    Tell(kStop);
    m_thread.join();
  }
  for (const int end : m_stopPipe) {
    if (end >= 0) close(end);
  }
}

void BusWaker::Tell(char why) {
  if (m_stopPipe[1] < 0) return;
  ssize_t written = 0;
  do {
    written = write(m_stopPipe[1], &why, 1);
  } while (written < 0 && errno == EINTR);
  if (written != 1) {
    close(m_stopPipe[1]);
    m_stopPipe[1] = -1;
  }
}

void BusWaker::Served(bool wantsWrite) {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Only a change from false to true needs a byte, since a running poll keeps the events it was
    // given.
    const bool newlyWriting = wantsWrite && !m_wantsWrite;
    m_wantsWrite = wantsWrite;
    if (m_armed) {
      // The watch sleeps for reading only: it looks again, for writing too.
      if (newlyWriting) Tell(kLookAgain);
      return;
    }
    m_armed = true;
  }
  m_wake.notify_one();
}

void BusWaker::Watch() {
  for (;;) {
    short events = POLLIN;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [this] { return m_armed || m_stopping; });
      if (m_stopping) return;
      if (m_wantsWrite) events |= POLLOUT;
    }
    pollfd fds[2] = {{m_fd, events, 0}, {m_stopPipe[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;  // a signal: watch on
    if ((fds[1].revents & (POLLIN | POLLHUP)) != 0) {
      char why = kStop;
      if (read(m_stopPipe[0], &why, 1) != 1 || why == kStop) return;  // stopping
      continue;  // to look again with what the host wants now
    }
    if ((fds[0].revents & (POLLIN | POLLOUT | POLLHUP | POLLERR)) == 0) continue;
    {
      // Disarmed before the event is posted: the other way round, a quick Served could arm the
      // watch and have that overwritten here.
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_armed = false;
    }
    SDL_Event wake{};
    wake.type = m_eventType;
    SDL_PushEvent(&wake);
  }
}

}  // namespace mp
