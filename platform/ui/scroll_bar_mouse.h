// ScrollBarMouse: the mouse on one scroll bar, written once for the scroll bar
// control and the window's own bars. The owner tells where the bar stands and
// carries out the requests; this turns the left button's presses, the moves
// and the releases into them, and knows how each part looks meanwhile.
//
//   input                  request
//   press on an arrow      a line step at once, then again while held on it,
//                          after a first delay and at a steady rate
//   press in the track     a page step, repeating the same way until the thumb
//                          reaches the pointer (and again once it moves past)
//   press on the thumb     a drag: the position under the thumb, live; too far
//                          across from the bar, the position the drag began at
//   release                the press ends; a drag keeps the position its
//                          last move reached
//   Cancel()               the press ends, nothing more is asked
//
// While nothing is held the part under the pointer looks hot; while a press
// is held only the held part looks pressed, and only with the pointer on it;
// a dragged thumb looks pressed wherever the pointer goes.
#pragma once

#include <functional>
#include <optional>

#include "platform/theme/scroll_bar_theme.h"
#include "platform/ui/press_tracker.h"
#include "platform/ui/scroll_geometry.h"

namespace mp {

class ScrollBarMouse {
 public:
  struct Owner {
    std::function<ScrollGeometry()> geometry;  // the bar as it stands now
    std::function<void(ScrollPart)> step;      // a line or page step on that part
    std::function<void(int)> moveTo;           // the position a thumb drag asks for
    std::function<void()> repaint;             // the look of a part changed
  };

  // The repeat runs on `control`'s timers.
  ScrollBarMouse(const TControl& control, Owner owner);
  ScrollBarMouse(const ScrollBarMouse&) = delete;
  ScrollBarMouse& operator=(const ScrollBarMouse&) = delete;

  // The left button's press and release, and every move, at points in the
  // geometry's coordinates.
  void Press(TPoint p);
  void Move(TPoint p);
  void Release(TPoint p);
  // The press ends without a release (the capture is gone).
  void Cancel();

  // An arrow, the track or the thumb is held.
  [[nodiscard]] bool Held() const { return m_press.Held() || m_drag.has_value(); }

  // How the bar looks: its parts where `geometry` puts them, each in its state.
  // `hovering`: the pointer is over the bar's owner, so the part under it may
  // look hot.
  [[nodiscard]] theme::ScrollBarLook Look(const ScrollGeometry& geometry, bool enabled,
                                          bool hovering) const;

 private:
  void StepHeld();
  void EndPress();
  [[nodiscard]] theme::PartState StateOf(ScrollPart part, const ScrollGeometry& geometry,
                                         bool enabled, bool hovering) const;

  Owner m_owner;
  PressTracker m_press;
  ScrollPart m_pressedPart = ScrollPart::None;
  TPoint m_pointer;  // the last place the mouse was reported at
  std::optional<ScrollGeometry::ThumbDrag> m_drag;
};

}  // namespace mp
