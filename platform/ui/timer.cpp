/*
 * Puts a callback on a timer queue and takes it off again; the queue calls Fire() when the time
 * comes. A set m_queue marks the timer as running.
 */
#include "platform/ui/timer.h"

#include <cassert>
#include <utility>

#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/timer_queue.h"

namespace mp {

Timer::Timer(const TControl& owner, std::function<void()> onTimer)
    : m_owner(&owner), m_onTimer(std::move(onTimer)) {}

Timer::Timer(TimerQueue& queue, std::function<void()> onTimer)
    : m_ownQueue(&queue), m_onTimer(std::move(onTimer)) {}

Timer::~Timer() {
  Stop();
}

TimerQueue* Timer::QueueToRunIn() const {
  if (m_ownQueue != nullptr) return m_ownQueue;
  TApplication* app = m_owner->Application();
  return app != nullptr ? &app->Timers() : nullptr;
}

void Timer::Start(int delayMs, int intervalMs) {
  assert(intervalMs >= 0);
  Stop();
  TimerQueue* queue = QueueToRunIn();
  if (queue == nullptr) return;
  m_intervalMs = intervalMs;
  // The queue orders by due time, so this must be set before Add().
  m_dueMs = queue->Now() + delayMs;
  m_queue = queue;
  queue->Add(this);
}

void Timer::Stop() {
  if (m_queue == nullptr) return;
  m_queue->Remove(this);
  m_queue = nullptr;
}

void Timer::SetInterval(int intervalMs) {
  assert(intervalMs >= 0);
  m_intervalMs = intervalMs;
}

void Timer::Fire() {
  if (m_intervalMs > 0) {
    // Counts from the last due time, not from now, so late runs cause no drift: due at 1000 every
    // 50, run at 1120, it fires for 1000, 1050 and 1100.
    m_dueMs += m_intervalMs;
    m_queue->Add(this);  // keeps its place behind timers due at the same time
  } else {
    m_queue = nullptr;
  }
  m_onTimer();
}

}  // namespace mp
