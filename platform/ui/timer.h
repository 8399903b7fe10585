// Timers belong to controls; the loop of the application whose window the
// control is on runs them when due, on the application's clock. Destroying a
// timer cancels it.
#pragma once

#include <cstdint>
#include <functional>

namespace mp {

class TControl;
class TimerQueue;

class Timer {
 public:
  // A timer of `owner`'s: it runs while the control is on an application's window.
  Timer(const TControl& owner, std::function<void()> onTimer);
  // A timer of a queue's own (the application's).
  Timer(TimerQueue& queue, std::function<void()> onTimer);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // (Re)starts: first due after `delayMs`, then every `intervalMs` (0: once;
  // never negative). Does nothing while the owner is on no application's window.
  void Start(int delayMs, int intervalMs = 0);
  void Stop();
  // Keeps running, with a new interval from the next firing on.
  void SetInterval(int intervalMs);
  [[nodiscard]] bool Active() const { return m_queue != nullptr; }
  [[nodiscard]] std::int64_t DueMs() const { return m_dueMs; }

 private:
  friend class TimerQueue;
  [[nodiscard]] TimerQueue* QueueToRunIn() const;
  void Fire();

  const TControl* m_owner = nullptr;
  TimerQueue* m_ownQueue = nullptr;
  std::function<void()> m_onTimer;
  TimerQueue* m_queue = nullptr;  // the queue it runs in while active
  std::int64_t m_dueMs = 0;
  int m_intervalMs = 0;
  std::uint64_t m_sequence = 0;  // order among timers due at the same time
};

}  // namespace mp
