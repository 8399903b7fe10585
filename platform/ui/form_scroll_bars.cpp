#include "platform/ui/form_scroll_bars.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/painter.h"
#include "platform/theme/scroll_bar_theme.h"

namespace mp {

namespace {
constexpr int kLineStep = 8;    // pixels an arrow click scrolls
constexpr int kWheelLines = 3;  // line steps a notch of the wheel scrolls
}  // namespace

FormScrollBars::FormScrollBars(const TControl& owner, std::function<void(const TRect&)> invalidate)
    : m_owner(owner),
      m_invalidate(std::move(invalidate)),
      m_horzMouse(owner, OwnerOf(Axis::Horz)),
      m_vertMouse(owner, OwnerOf(Axis::Vert)) {}

ScrollBarMouse::Owner FormScrollBars::OwnerOf(Axis axis) {
  return {.geometry = [this, axis] { return Geometry(axis); },
          .step =
              [this, axis](ScrollPart part) {
                const ScrollRange range = RangeOf(axis);
                MoveTo(axis, range.Stepped(part, kLineStep, range.pageSize));
              },
          .moveTo = [this, axis](int position) { MoveTo(axis, position); },
          .repaint = [this, axis] { Invalidate(BarRect(axis)); }};
}

ScrollBarMouse& FormScrollBars::MouseOf(Axis axis) {
  return axis == Axis::Horz ? m_horzMouse : m_vertMouse;
}
const ScrollBarMouse& FormScrollBars::MouseOf(Axis axis) const {
  return axis == Axis::Horz ? m_horzMouse : m_vertMouse;
}

bool FormScrollBars::Update(TSize client, TSize extent, int thickness) {
  const bool oldH = m_horz;
  const bool oldV = m_vert;
  const TPoint oldPos = Position();
  m_client = client;
  m_extent = extent;
  m_thickness = thickness;
  // A bar for one axis takes room from the other, which may then need one.
  bool h = client.Width < extent.Width;
  bool v = client.Height < extent.Height;
  for (int pass = 0; pass < 2; ++pass) {
    h = (client.Width - (v ? thickness : 0)) < extent.Width;
    v = (client.Height - (h ? thickness : 0)) < extent.Height;
  }
  m_horz = h;
  m_vert = v;
  m_view = {std::max(0, client.Width - (v ? thickness : 0)),
            std::max(0, client.Height - (h ? thickness : 0))};
  m_horzPos = m_horz ? RangeOf(Axis::Horz).Held(m_horzPos) : 0;
  m_vertPos = m_vert ? RangeOf(Axis::Vert).Held(m_vertPos) : 0;
  return oldH != m_horz || oldV != m_vert || !(oldPos == Position());
}

// A client area less thick than a bar leaves it only that much.
TRect FormScrollBars::BarRect(Axis axis) const {
  const TRect client{0, 0, m_client.Width, m_client.Height};
  if (axis == Axis::Horz) {
    if (!m_horz) return {};
    return TRect{0, m_view.Height, m_view.Width, m_view.Height + m_thickness}.Intersect(client);
  }
  if (!m_vert) return {};
  return TRect{m_view.Width, 0, m_view.Width + m_thickness, m_view.Height}.Intersect(client);
}

bool FormScrollBars::Contains(TPoint client) const {
  return (m_horz || m_vert) && !TRect{0, 0, m_view.Width, m_view.Height}.Contains(client) &&
         TRect{0, 0, m_client.Width, m_client.Height}.Contains(client);
}

// Positions 0 to the extent less the view: the extent's pixels, the view its page.
ScrollRange FormScrollBars::RangeOf(Axis axis) const {
  const bool horz = axis == Axis::Horz;
  const int extent = std::max(0, horz ? m_extent.Width : m_extent.Height);
  return {0, extent - 1, horz ? m_view.Width : m_view.Height, horz ? m_horzPos : m_vertPos};
}

ScrollGeometry FormScrollBars::Geometry(Axis axis) const {
  return {BarRect(axis), axis == Axis::Horz, RangeOf(axis), ScrollMetrics::For(m_owner)};
}

void FormScrollBars::MoveTo(Axis axis, int position) {
  int& current = axis == Axis::Horz ? m_horzPos : m_vertPos;
  const int held = RangeOf(axis).Held(position);
  if (held == current) return;
  current = held;
  Invalidate({0, 0, m_client.Width, m_client.Height});  // the controls moved
}

void FormScrollBars::Invalidate(const TRect& client) const {
  if (m_invalidate && !client.IsEmpty()) m_invalidate(client);
}

// --- input ---------------------------------------------------------------------

void FormScrollBars::MouseDown(TPoint p) {
  for (Axis axis : {Axis::Horz, Axis::Vert}) {
    if (BarRect(axis).Contains(p)) MouseOf(axis).Press(p);
  }
}

// While one bar holds a press only it follows the pointer; otherwise both
// do, for the part that looks hot.
void FormScrollBars::MouseMove(TPoint p) {
  m_hovering = true;
  for (Axis axis : {Axis::Horz, Axis::Vert}) {
    if (MouseOf(axis).Held()) {
      MouseOf(axis).Move(p);
      return;
    }
  }
  m_horzMouse.Move(p);
  m_vertMouse.Move(p);
}

void FormScrollBars::MouseUp(TPoint p) {
  for (Axis axis : {Axis::Horz, Axis::Vert}) {
    if (MouseOf(axis).Held()) MouseOf(axis).Release(p);
  }
}

void FormScrollBars::Wheel(TPoint client, int dx, int dy, bool shift) {
  // A notch away from the user scrolls back (up, or left with Shift or over
  // the horizontal bar, as a horizontal scroll bar control does); a
  // horizontal wheel to the right scrolls right.
  const bool horz = dx != 0 || shift || BarRect(Axis::Horz).Contains(client);
  const long long notches = dx != 0 ? dx : -static_cast<long long>(dy);
  if (!(horz ? m_horz : m_vert)) return;
  const Axis axis = horz ? Axis::Horz : Axis::Vert;
  const ScrollRange range = RangeOf(axis);
  MoveTo(axis, range.Held(range.position + notches * kWheelLines * kLineStep));
}

namespace {

// The position along one axis that shows [first, last) of the client area
// in a view `length` long, scrolled to `position` now.
long long Revealing(long long position, long long first, long long last, long long length) {
  if (first < 0 || last - first > length) return position + first;
  if (last > length) return position + (last - length);
  return position;
}

}  // namespace

bool FormScrollBars::ScrollIntoView(const TRect& client) {
  if (client.IsEmpty()) return false;
  const TPoint before = Position();
  if (m_horz) {
    const ScrollRange range = RangeOf(Axis::Horz);
    MoveTo(Axis::Horz, range.Held(Revealing(m_horzPos, client.Left, client.Right, m_view.Width)));
  }
  if (m_vert) {
    const ScrollRange range = RangeOf(Axis::Vert);
    MoveTo(Axis::Vert, range.Held(Revealing(m_vertPos, client.Top, client.Bottom, m_view.Height)));
  }
  return !(Position() == before);
}

void FormScrollBars::MouseLeave() {
  if (!m_hovering) return;
  m_hovering = false;
  Invalidate(BarRect(Axis::Horz));
  Invalidate(BarRect(Axis::Vert));
}

void FormScrollBars::Cancel() {
  m_horzMouse.Cancel();
  m_vertMouse.Cancel();
}

// --- look ----------------------------------------------------------------------

void FormScrollBars::Paint(Painter& painter) const {
  for (Axis axis : {Axis::Horz, Axis::Vert}) {
    if (BarRect(axis).IsEmpty()) continue;
    theme::DrawScrollBar(painter, MouseOf(axis).Look(Geometry(axis), true, m_hovering));
  }
  if (m_horz && m_vert) {
    theme::DrawScrollCorner(painter,
                            {m_view.Width, m_view.Height, m_client.Width, m_client.Height});
  }
}

}  // namespace mp
