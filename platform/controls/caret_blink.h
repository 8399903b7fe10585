// CaretBlink: when a focused text field shows its caret. The caret shows at
// once when focus or input arrives and then blinks, each phase the same
// length; after a stretch without input it stays shown and the timer stops,
// so an idle window is not woken for nothing. Losing focus hides it.
#pragma once

#include <functional>

#include "platform/ui/timer.h"

namespace mp {

class CaretBlink {
 public:
  // `onChanged` runs whenever the caret may have shown or hidden (the owner
  // repaints it). `stillFocused` is asked on each tick: a tick that finds the
  // owner without focus stops the blink. The timer is `owner`'s.
  CaretBlink(const TControl& owner, std::function<void()> onChanged,
             std::function<bool()> stillFocused);
  CaretBlink(const CaretBlink&) = delete;
  CaretBlink& operator=(const CaretBlink&) = delete;

  // Focus or input arrived: shown now, blinking afresh.
  void Restart();
  // Focus went: hidden, no timer.
  void Stop();

  [[nodiscard]] bool Shown() const { return m_shown; }

 private:
  void Tick();

  std::function<void()> m_onChanged;
  std::function<bool()> m_stillFocused;
  bool m_shown = false;  // the blink phase while focused
  int m_idleMs = 0;      // since the last input, as the blink counts it
  int m_nextTickMs = 0;
  Timer m_timer;
};

}  // namespace mp
