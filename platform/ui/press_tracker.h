// PressTracker: what a held press on one part of a control means, written once
// for the button, the arrows and troughs of the scroll bars (the control's and
// the window's own) and the spin field's arrows. The owner reports the press,
// each move (is the pointer still on the part?) and the release; the tracker
// keeps the pressed look, runs the optional auto-repeat and says whether the
// release was a click.
//
//   step                         Held  Down (pressed look)  auto-repeat       result
//   Press(inside)                yes   = inside             starts            -
//   Move(false) while held       yes   no                   ticks act not     -
//   Move(true) while held        yes   yes                  ticks act again   -
//   repeat tick while Down()     yes   yes                  next interval     onRepeat()
//   Release(true)                no    no                   stops             true: a click
//   Release(false)               no    no                   stops             false
//   Cancel() (capture or focus   no    no                   stops             -
//            lost, disabled)
//
// Press() while already held, and Move()/Release()/Cancel() while not held,
// change nothing. The owner acts on the press itself where it wants to (the
// scroll bar steps at once); the tracker never does. The repeat keeps its
// cadence while the pointer is off the part: the ticks that fall due then do
// nothing, and the next one after the pointer returns acts.
#pragma once

#include <functional>

#include "platform/theme/part_state.h"
#include "platform/ui/timer.h"

namespace mp {

class PressTracker {
 public:
  // `onLookChanged` runs whenever Down() flips (the owner repaints); the
  // repeat timer is `owner`'s.
  explicit PressTracker(const TControl& owner, std::function<void()> onLookChanged = {});
  PressTracker(const PressTracker&) = delete;
  PressTracker& operator=(const PressTracker&) = delete;

  // Auto-repeat while held: `onRepeat` first `firstDelayMs` after the press,
  // then every `intervalMs`, each time only while Down(). Set before a press.
  void SetRepeat(int firstDelayMs, int intervalMs, std::function<void()> onRepeat);

  void Press(bool inside);
  void Move(bool inside);
  // Ends the press; true when it was released on the part (a click).
  bool Release(bool inside);
  void Cancel();

  // A press is being tracked.
  [[nodiscard]] bool Held() const { return m_held; }
  // Held with the pointer on the part: draw the part pressed.
  [[nodiscard]] bool Down() const { return m_held && m_inside; }

 private:
  void SetState(bool held, bool inside);
  void Tick();

  std::function<void()> m_onLookChanged;
  std::function<void()> m_onRepeat;
  int m_firstDelayMs = 0;
  int m_intervalMs = 0;
  bool m_held = false;
  bool m_inside = false;
  Timer m_repeat;
};

// The look of one part of a control whose presses `press` tracks: `heldPart`
// when the press is on this part, `hot` when the pointer is over it. A
// disabled control shows every part disabled; while a press is held only the
// held part, with the pointer on it, looks pressed and no part looks hot.
[[nodiscard]] theme::PartState PartStateOf(const PressTracker& press, bool enabled, bool heldPart,
                                           bool hot);

}  // namespace mp
