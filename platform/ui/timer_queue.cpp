#include "platform/ui/timer_queue.h"

#include <algorithm>

#include "platform/host/host.h"
#include "platform/ui/control.h"
#include "platform/ui/timer.h"

namespace mp {

TimerQueue& TimerQueue::Instance() {
  static TimerQueue queue;
  return queue;
}

std::int64_t TimerQueue::Now() {
  Host* host = TControl::CurrentHost();
  return host != nullptr ? host->NowMs() : 0;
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
  // at a time; the bound keeps a zero-interval mistake from hanging the loop.
  for (int guard = 0; guard < 100000; ++guard) {
    Timer* t = Earliest();
    if (t == nullptr || t->m_dueMs > nowMs) return;
    Remove(t);
    t->Fire();
  }
}

}  // namespace mp
