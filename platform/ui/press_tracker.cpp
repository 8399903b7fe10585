/*
 * Tracks one press and its auto-repeat. Press, Move, Release and Cancel all change the state
 * through SetState, which reports a changed look, while the timer's Tick reads that state to
 * decide whether to act.
 */
#include "platform/ui/press_tracker.h"

#include <utility>

namespace mp {

PressTracker::PressTracker(const TControl& owner, std::function<void()> onLookChanged)
    : m_onLookChanged(std::move(onLookChanged)), m_repeat(owner, [this] { Tick(); }) {}

void PressTracker::SetRepeat(int firstDelayMs, int intervalMs, std::function<void()> onRepeat) {
  m_firstDelayMs = firstDelayMs;
  m_intervalMs = intervalMs;
  m_onRepeat = std::move(onRepeat);
}

void PressTracker::Press(bool inside) {
  if (m_held) return;
  // The repeat handler must be set by now; one set during a press does not start the timer.
  if (m_onRepeat) m_repeat.Start(m_firstDelayMs, m_intervalMs);
  SetState(true, inside);
}

void PressTracker::Move(bool inside) {
  if (m_held) SetState(true, inside);
}

bool PressTracker::Release(bool inside) {
  if (!m_held) return false;
  m_repeat.Stop();
  SetState(false, false);
  return inside;
}

void PressTracker::Cancel() {
  if (!m_held) return;
  m_repeat.Stop();
  SetState(false, false);
}

void PressTracker::SetState(bool held, bool inside) {
  const bool wasDown = Down();
  m_held = held;
  m_inside = inside;
  // Compares Down() rather than the two flags, so letting go with the pointer already off the part
  // causes no repaint.
  if (wasDown != Down() && m_onLookChanged) m_onLookChanged();
}

void PressTracker::Tick() {
  if (Down() && m_onRepeat) m_onRepeat();
}

theme::PartState PartStateOf(const PressTracker& press, bool enabled, bool heldPart, bool hot) {
  using theme::PartState;
  if (!enabled) return PartState::Disabled;
  if (press.Held()) return heldPart && press.Down() ? PartState::Pressed : PartState::Normal;
  return hot ? PartState::Hot : PartState::Normal;
}

}  // namespace mp
