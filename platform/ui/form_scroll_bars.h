// The window's own scroll bars: shown while the client area is smaller than
// the extent of the controls, they scroll the controls within it. Each one
// is laid out, hit-tested, pressed and dragged the way the scroll bar
// control is (ScrollGeometry, ScrollBarMouse), over the positions 0 to the
// extent less the view, paging by the view and stepping a few pixels a line.
#pragma once

#include <functional>

#include "platform/graphics/geometry.h"
#include "platform/ui/scroll_bar_mouse.h"
#include "platform/ui/scroll_geometry.h"

namespace mp {

class Painter;
class TControl;

class FormScrollBars {
 public:
  enum class Axis { Horz, Vert };

  // `invalidate` asks for part of the client area to be painted again: a bar
  // whose look changed, or all of it once the controls have scrolled.
  // The bars' sizes scale to `owner`'s screen and their repeat runs on its
  // timers; `invalidate` repaints a part of the client area.
  explicit FormScrollBars(const TControl& owner, std::function<void(const TRect&)> invalidate = {});
  FormScrollBars(const FormScrollBars&) = delete;
  FormScrollBars& operator=(const FormScrollBars&) = delete;

  // Decides which bars show for the client size and the controls' extent,
  // and keeps the positions in range. Returns true when anything changed.
  bool Update(TSize client, TSize extent, int thickness);

  [[nodiscard]] bool HorzVisible() const { return m_horz; }
  [[nodiscard]] bool VertVisible() const { return m_vert; }
  [[nodiscard]] TPoint Position() const { return {m_horzPos, m_vertPos}; }
  // The client area less the bars.
  [[nodiscard]] TSize ViewSize() const { return m_view; }
  [[nodiscard]] bool Contains(TPoint client) const;
  // A bar's parts in client coordinates; a hidden bar has no room for any.
  [[nodiscard]] ScrollGeometry Geometry(Axis axis) const;

  // Sets a bar's position, held within its range.
  void MoveTo(Axis axis, int position);

  void Paint(Painter& painter) const;

  // The left button's press on a bar and its release, and the pointer's
  // moves while no control holds the capture; all in client coordinates.
  void MouseDown(TPoint client);
  void MouseMove(TPoint client);
  void MouseUp(TPoint client);
  // The wheel turned by whole notches at `client`, outside any control that
  // takes it: three line steps a notch, vertically, or horizontally for a
  // horizontal wheel, with Shift held and over the horizontal bar.
  void Wheel(TPoint client, int dx, int dy, bool shift);
  // The pointer left the window: no part looks hot.
  void MouseLeave();
  // The press ends without a release (the capture is gone).
  void Cancel();

  // Scrolls the least that brings `client` (a rectangle in client
  // coordinates as they stand) into the view, on each axis with a bar.
  // What is longer than the view shows its start: its left or top edge at
  // the view's. Returns whether anything scrolled.
  bool ScrollIntoView(const TRect& client);

 private:
  [[nodiscard]] ScrollBarMouse::Owner OwnerOf(Axis axis);
  [[nodiscard]] ScrollBarMouse& MouseOf(Axis axis);
  [[nodiscard]] const ScrollBarMouse& MouseOf(Axis axis) const;
  [[nodiscard]] TRect BarRect(Axis axis) const;
  [[nodiscard]] ScrollRange RangeOf(Axis axis) const;
  void Invalidate(const TRect& client) const;

  const TControl& m_owner;
  std::function<void(const TRect&)> m_invalidate;
  bool m_horz = false;
  bool m_vert = false;
  int m_horzPos = 0;
  int m_vertPos = 0;
  int m_thickness = 17;
  TSize m_client;
  TSize m_extent;
  TSize m_view;
  bool m_hovering = false;  // the pointer is in the window
  ScrollBarMouse m_horzMouse;
  ScrollBarMouse m_vertMouse;
};

}  // namespace mp
