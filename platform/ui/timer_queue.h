// The timers of one application that are running, ordered by due time, on
// the application's clock; its loop sleeps until the earliest and runs them
// in order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace mp {

class Timer;

class TimerQueue {
 public:
  explicit TimerQueue(std::function<std::int64_t()> clock) : m_clock(std::move(clock)) {}
  ~TimerQueue();
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;

  [[nodiscard]] std::int64_t Now() const { return m_clock(); }
  [[nodiscard]] std::optional<std::int64_t> NextDue() const;
  // Runs, earliest first, every timer due at or before `nowMs`, including
  // repeats that fall due again by then.
  void RunDue(std::int64_t nowMs);

 private:
  friend class Timer;
  void Add(Timer* timer);
  void Remove(Timer* timer);
  [[nodiscard]] Timer* Earliest() const;

  std::function<std::int64_t()> m_clock;
  std::vector<Timer*> m_timers;
  std::uint64_t m_nextSequence = 0;
};

}  // namespace mp
