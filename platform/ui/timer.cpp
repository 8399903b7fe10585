#include "platform/ui/timer.h"

#include <utility>

#include "platform/ui/timer_queue.h"

namespace mp {

Timer::Timer(std::function<void()> onTimer) : m_onTimer(std::move(onTimer)) {}

Timer::~Timer() {
  Stop();
}

void Timer::Start(int delayMs, int intervalMs) {
  Stop();
  m_intervalMs = intervalMs;
  m_dueMs = TimerQueue::Now() + delayMs;
  m_active = true;
  TimerQueue::Instance().Add(this);
}

void Timer::Stop() {
  if (!m_active) return;
  m_active = false;
  TimerQueue::Instance().Remove(this);
}

void Timer::Fire() {
  if (m_intervalMs > 0) {
    m_dueMs += m_intervalMs;
    TimerQueue::Instance().Add(this);  // keeps its place behind timers due at the same time
  } else {
    m_active = false;
  }
  m_onTimer();
}

}  // namespace mp
