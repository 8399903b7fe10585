// Wakes SDL's wait when a connection SDL knows nothing of (the accessibility
// bus) has something to read, or can take output that waits for it, where
// the host cannot wait on both itself (the X connection is waited on
// directly, everywhere else SDL waits). A thread sleeps in poll on the
// connection and posts one SDL event when it becomes ready, then sleeps
// until the host has served it: it never wakes while nothing happens.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace mp {

class BusWaker {
 public:
  // `sdlEventType`: the event posted, one SDL_RegisterEvents gave.
  BusWaker(int fd, std::uint32_t sdlEventType);
  ~BusWaker();
  BusWaker(const BusWaker&) = delete;
  BusWaker& operator=(const BusWaker&) = delete;

  // The host read what was there: watch the connection again, for writing
  // too where output waits.
  void Served(bool wantsWrite);

 private:
  void Watch();
  // Tells the watch `why` through the stop pipe; should the write fail, the
  // pipe's write end is closed, whose hang-up stops the watch all the same.
  void Tell(char why);

  int m_fd;
  std::uint32_t m_eventType;
  // A byte 0 (or the pipe's hang-up) stops the watch; 1 has it poll again
  // for what the host wants now.
  int m_stopPipe[2] = {-1, -1};
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_armed = true;
  bool m_wantsWrite = true;  // the greeting goes out first
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace mp
