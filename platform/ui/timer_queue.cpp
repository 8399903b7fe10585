#include "platform/ui/timer_queue.h"

#include <algorithm>

#include "platform/ui/timer.h"

namespace mp {

TimerQueue::~TimerQueue() {
  // Timers that outlive their queue stop; they cannot fire any more.
  for (Timer* t : std::vector<Timer*>(m_timers)) t->Stop();
}

void TimerQueue::Add(Timer* timer) {
  timer->m_sequence = m_nextSequence++;
  if (std::find(m_timers.begin(), m_timers.end(), timer) == m_timers.end()) {
    m_timers.push_back(timer);
  }
}

void TimerQueue::Remove(Timer* timer) {
  std::erase(m_timers, timer);
}

Timer* TimerQueue::Earliest() const {
  Timer* best = nullptr;
  for (Timer* t : m_timers) {
    if (best == nullptr || t->m_dueMs < best->m_dueMs ||
        (t->m_dueMs == best->m_dueMs && t->m_sequence < best->m_sequence)) {
      best = t;
    }
  }
  return best;
}

std::optional<std::int64_t> TimerQueue::NextDue() const {
  const Timer* t = Earliest();
  if (t == nullptr) return std::nullopt;
  return t->m_dueMs;
}

void TimerQueue::RunDue(std::int64_t nowMs) {
  // A timer that repeats more often than the loop runs catches up one firing
  // at a time; every firing moves it on by a positive interval, so this ends.
  for (;;) {
    Timer* t = Earliest();
    if (t == nullptr || t->m_dueMs > nowMs) return;
    Remove(t);
    t->Fire();
  }
}

}  // namespace mp
