// The timers that are running, ordered by due time; the loop sleeps until the
// earliest and runs them in order.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace mp {

class Timer;

class TimerQueue {
 public:
  static TimerQueue& Instance();

  void Add(Timer* timer);
  void Remove(Timer* timer);
  [[nodiscard]] std::optional<std::int64_t> NextDue() const;
  // Runs, earliest first, every timer due at or before `nowMs`, including
  // repeats that fall due again by then.
  void RunDue(std::int64_t nowMs);
  // The host's clock, or 0 before there is one.
  [[nodiscard]] static std::int64_t Now();

 private:
  [[nodiscard]] Timer* Earliest() const;

  std::vector<Timer*> m_timers;
  std::uint64_t m_nextSequence = 0;
  friend class Timer;
};

}  // namespace mp
