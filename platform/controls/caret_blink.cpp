#include "platform/controls/caret_blink.h"

#include <algorithm>
#include <utility>

namespace mp {

namespace {

constexpr int kBlinkMs = 530;  // each phase, shown or hidden
constexpr int kIdleMs = 5000;  // then the caret stays shown and the timer stops

}  // namespace

CaretBlink::CaretBlink(const TControl& owner, std::function<void()> onChanged,
                       std::function<bool()> stillFocused)
    : m_onChanged(std::move(onChanged)),
      m_stillFocused(std::move(stillFocused)),
      m_timer(owner, [this] { Tick(); }) {}

void CaretBlink::Restart() {
  m_shown = true;
  m_idleMs = 0;
  m_nextTickMs = kBlinkMs;
  m_timer.Start(m_nextTickMs);
  m_onChanged();
}

void CaretBlink::Stop() {
  m_timer.Stop();
  m_shown = false;
  m_onChanged();
}

void CaretBlink::Tick() {
  if (!m_stillFocused()) {
    Stop();
    return;
  }
  m_idleMs += m_nextTickMs;
  if (m_idleMs >= kIdleMs) {
    m_shown = true;  // idle: shown for good, and no timer keeps the window awake
  } else {
    m_shown = !m_shown;
    m_nextTickMs = std::min(kBlinkMs, kIdleMs - m_idleMs);
    m_timer.Start(m_nextTickMs);
  }
  m_onChanged();
}

}  // namespace mp
