// The window's own scroll bars: shown while the client area is smaller than
// the extent of the controls, they scroll the controls within it.
#pragma once

#include <optional>

#include "platform/graphics/geometry.h"

namespace mp {

class Painter;

class FormScrollBars {
 public:
  // Decides which bars show for the client size and the controls' extent,
  // and keeps the positions in range. Returns true when anything changed.
  bool Update(TSize client, TSize extent, int thickness);

  [[nodiscard]] bool HorzVisible() const { return m_horz; }
  [[nodiscard]] bool VertVisible() const { return m_vert; }
  [[nodiscard]] TPoint Position() const { return {m_horzPos, m_vertPos}; }
  // The client area less the bars.
  [[nodiscard]] TSize ViewSize() const { return m_view; }
  [[nodiscard]] bool Contains(TPoint client) const;

  void Paint(Painter& painter) const;

  // A left press, movement while it is held, and its release; each returns
  // true when the scroll position changed.
  bool MouseDown(TPoint client);
  bool MouseMove(TPoint client);
  void MouseUp() { m_drag.reset(); }

 private:
  enum class Axis { Horz, Vert };
  enum class Part { None, LineBack, LineForward, PageBack, PageForward, Thumb };
  struct Drag {
    Axis axis;
    int grabOffset;  // pointer minus thumb start along the axis
  };

  [[nodiscard]] TRect BarRect(Axis axis) const;
  [[nodiscard]] TRect ThumbRect(Axis axis) const;
  [[nodiscard]] int TrackLength(Axis axis) const;
  [[nodiscard]] int ThumbLength(Axis axis) const;
  [[nodiscard]] int Range(Axis axis) const;  // extent less the view
  [[nodiscard]] Part PartAt(Axis axis, TPoint client) const;
  bool SetPos(Axis axis, int pos);

  bool m_horz = false;
  bool m_vert = false;
  int m_horzPos = 0;
  int m_vertPos = 0;
  int m_thickness = 17;
  TSize m_client;
  TSize m_extent;
  TSize m_view;
  std::optional<Drag> m_drag;
};

}  // namespace mp
