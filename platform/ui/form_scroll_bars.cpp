#include "platform/ui/form_scroll_bars.h"

#include <algorithm>

#include "platform/graphics/painter.h"
#include "platform/theme/scroll_bar_theme.h"

namespace mp {

namespace {
constexpr int kLineStep = 8;  // pixels an arrow click scrolls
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
  m_horzPos = m_horz ? std::clamp(m_horzPos, 0, Range(Axis::Horz)) : 0;
  m_vertPos = m_vert ? std::clamp(m_vertPos, 0, Range(Axis::Vert)) : 0;
  return oldH != m_horz || oldV != m_vert || !(oldPos == Position());
}

int FormScrollBars::Range(Axis axis) const {
  return axis == Axis::Horz ? std::max(0, m_extent.Width - m_view.Width)
                            : std::max(0, m_extent.Height - m_view.Height);
}

TRect FormScrollBars::BarRect(Axis axis) const {
  if (axis == Axis::Horz) {
    return m_horz ? TRect{0, m_view.Height, m_view.Width, m_view.Height + m_thickness} : TRect{};
  }
  return m_vert ? TRect{m_view.Width, 0, m_view.Width + m_thickness, m_view.Height} : TRect{};
}

bool FormScrollBars::Contains(TPoint client) const {
  return (m_horz || m_vert) && !TRect{0, 0, m_view.Width, m_view.Height}.Contains(client) &&
         TRect{0, 0, m_client.Width, m_client.Height}.Contains(client);
}

int FormScrollBars::TrackLength(Axis axis) const {
  const TRect bar = BarRect(axis);
  const int length = axis == Axis::Horz ? bar.Width() : bar.Height();
  return std::max(0, length - 2 * m_thickness);
}

int FormScrollBars::ThumbLength(Axis axis) const {
  const int track = TrackLength(axis);
  const int view = axis == Axis::Horz ? m_view.Width : m_view.Height;
  const int extent = std::max(1, axis == Axis::Horz ? m_extent.Width : m_extent.Height);
  const int length = static_cast<int>(static_cast<long long>(track) * view / extent);
  return std::min(track, std::max(length, 8));
}

TRect FormScrollBars::ThumbRect(Axis axis) const {
  const TRect bar = BarRect(axis);
  if (bar.IsEmpty()) return {};
  const int free = TrackLength(axis) - ThumbLength(axis);
  const int range = Range(axis);
  const int pos = axis == Axis::Horz ? m_horzPos : m_vertPos;
  const int offset = range > 0 ? static_cast<int>(static_cast<long long>(free) * pos / range) : 0;
  if (axis == Axis::Horz) {
    const int x = bar.Left + m_thickness + offset;
    return {x, bar.Top, x + ThumbLength(axis), bar.Bottom};
  }
  const int y = bar.Top + m_thickness + offset;
  return {bar.Left, y, bar.Right, y + ThumbLength(axis)};
}

FormScrollBars::Part FormScrollBars::PartAt(Axis axis, TPoint p) const {
  const TRect bar = BarRect(axis);
  if (!bar.Contains(p)) return Part::None;
  if (ThumbRect(axis).Contains(p)) return Part::Thumb;
  const TRect thumb = ThumbRect(axis);
  if (axis == Axis::Horz) {
    if (p.X < bar.Left + m_thickness) return Part::LineBack;
    if (p.X >= bar.Right - m_thickness) return Part::LineForward;
    return p.X < thumb.Left ? Part::PageBack : Part::PageForward;
  }
  if (p.Y < bar.Top + m_thickness) return Part::LineBack;
  if (p.Y >= bar.Bottom - m_thickness) return Part::LineForward;
  return p.Y < thumb.Top ? Part::PageBack : Part::PageForward;
}

bool FormScrollBars::SetPos(Axis axis, int pos) {
  int& current = axis == Axis::Horz ? m_horzPos : m_vertPos;
  const int clamped = std::clamp(pos, 0, Range(axis));
  if (clamped == current) return false;
  current = clamped;
  return true;
}

bool FormScrollBars::MouseDown(TPoint p) {
  for (Axis axis : {Axis::Horz, Axis::Vert}) {
    const int pos = axis == Axis::Horz ? m_horzPos : m_vertPos;
    const int page = axis == Axis::Horz ? m_view.Width : m_view.Height;
    switch (PartAt(axis, p)) {
      case Part::None: continue;
      case Part::LineBack: return SetPos(axis, pos - kLineStep);
      case Part::LineForward: return SetPos(axis, pos + kLineStep);
      case Part::PageBack: return SetPos(axis, pos - page);
      case Part::PageForward: return SetPos(axis, pos + page);
      case Part::Thumb: {
        const TRect thumb = ThumbRect(axis);
        m_drag = Drag{axis, axis == Axis::Horz ? p.X - thumb.Left : p.Y - thumb.Top};
        return false;
      }
    }
  }
  return false;
}

bool FormScrollBars::MouseMove(TPoint p) {
  if (!m_drag) return false;
  const Axis axis = m_drag->axis;
  const TRect bar = BarRect(axis);
  const int free = TrackLength(axis) - ThumbLength(axis);
  if (free <= 0) return false;
  const int start =
      (axis == Axis::Horz ? p.X - bar.Left : p.Y - bar.Top) - m_thickness - m_drag->grabOffset;
  const long long pos =
      (static_cast<long long>(std::clamp(start, 0, free)) * Range(axis) + free / 2) / free;
  return SetPos(axis, static_cast<int>(pos));
}

void FormScrollBars::Paint(Painter& painter) const {
  for (Axis axis : {Axis::Horz, Axis::Vert}) {
    const TRect bar = BarRect(axis);
    if (bar.IsEmpty()) continue;
    theme::ScrollBarLook look;
    look.horizontal = axis == Axis::Horz;
    look.bounds = bar;
    look.lineBack = axis == Axis::Horz
                        ? TRect{bar.Left, bar.Top, bar.Left + m_thickness, bar.Bottom}
                        : TRect{bar.Left, bar.Top, bar.Right, bar.Top + m_thickness};
    look.lineForward = axis == Axis::Horz
                           ? TRect{bar.Right - m_thickness, bar.Top, bar.Right, bar.Bottom}
                           : TRect{bar.Left, bar.Bottom - m_thickness, bar.Right, bar.Bottom};
    look.thumb = ThumbRect(axis);
    theme::DrawScrollBar(painter, look);
  }
  if (m_horz && m_vert) {
    theme::DrawScrollCorner(painter,
                            {m_view.Width, m_view.Height, m_client.Width, m_client.Height});
  }
}

}  // namespace mp
