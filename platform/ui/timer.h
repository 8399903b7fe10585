// Timers belong to controls; the application's loop runs them when due on
// the host's clock. Destroying a timer cancels it.
#pragma once

#include <cstdint>
#include <functional>

namespace mp {

class Timer {
 public:
  explicit Timer(std::function<void()> onTimer);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // (Re)starts: first due after `delayMs`, then every `intervalMs` (0: once).
  void Start(int delayMs, int intervalMs = 0);
  void Stop();
  // Keeps running, with a new interval from the next firing on.
  void SetInterval(int intervalMs) { m_intervalMs = intervalMs; }
  [[nodiscard]] bool Active() const { return m_active; }
  [[nodiscard]] std::int64_t DueMs() const { return m_dueMs; }

 private:
  friend class TimerQueue;
  void Fire();

  std::function<void()> m_onTimer;
  bool m_active = false;
  std::int64_t m_dueMs = 0;
  int m_intervalMs = 0;
  std::uint64_t m_sequence = 0;  // order among timers due at the same time
};

}  // namespace mp
