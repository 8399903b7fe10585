// TScrollBar: a scroll bar control with arrow buttons, a trough and a thumb.
//
// Input becomes scroll requests, each a new position held within Min and the
// largest position (Max, or Max - PageSize + 1 with a page):
//   press on an arrow      a line back / forward (-/+ SmallChange), at once,
//                          then repeating while held on it (ScrollBarMouse)
//   press in the trough    a page back / forward (-/+ LargeChange), repeating
//                          the same way until the thumb reaches the pointer
//   thumb drag             the position under the thumb, live, snapping back
//                          to the start while too far across from the bar
//   wheel                  a line back (a notch away from the user, or to the
//                          left on a horizontal bar) or forward, a notch each
//   keys while focused     Left/Up, Right/Down, PageUp, PageDown, Home (Min),
//                          End (the largest position); key repeat acts too
// OnChange follows a request only when the position changed, after it is
// stored and the thumb moved.
#pragma once

#include <optional>

#include "platform/ui/accessible.h"
#include "platform/ui/scroll_bar_mouse.h"
#include "platform/ui/scroll_geometry.h"
#include "platform/ui/win_control.h"

namespace mp {

enum TScrollBarKind { sbHorizontal, sbVertical };

class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TComponent* owner);
  ~TScrollBar() override;

  [[nodiscard]] std::string ClassName() const override { return "TScrollBar"; }

  [[nodiscard]] int Position() const { return m_position; }
  // Held within Min and Max; raises OnChange when the position changes.
  void SetPosition(int position);
  [[nodiscard]] int Min() const { return m_min; }
  void SetMin(int v);
  [[nodiscard]] int Max() const { return m_max; }
  void SetMax(int v);
  [[nodiscard]] int SmallChange() const { return m_smallChange; }
  void SetSmallChange(int v) { m_smallChange = v; }
  [[nodiscard]] int LargeChange() const { return m_largeChange; }
  void SetLargeChange(int v) { m_largeChange = v; }
  [[nodiscard]] int PageSize() const { return m_pageSize; }
  void SetPageSize(int v);
  [[nodiscard]] TScrollBarKind Kind() const { return m_kind; }
  void SetKind(TScrollBarKind kind);

  // The bar's parts in its own coordinates, the one source for painting and
  // hit testing.
  [[nodiscard]] ScrollGeometry Geometry() const;

  TNotifyEvent OnChange;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool MouseWheel(TShiftState shift, int dx, int dy) override;
  void MouseLeave() override;
  void CaptureLost() override;
  void KeyDown(Key& key, TShiftState shift) override;
  void Paint(Painter& painter) override;
  [[nodiscard]] std::unique_ptr<TControlAccessible> CreateAccessible() override;

  int m_position = 0;
  int m_min = 0;
  int m_max = 100;
  int m_smallChange = 1;
  int m_largeChange = 1;
  int m_pageSize = 0;
  TScrollBarKind m_kind = sbHorizontal;

 private:
  [[nodiscard]] ScrollRange Range() const { return {m_min, m_max, m_pageSize, m_position}; }

  // A scroll request's result: clamped, stored, the thumb moved, OnChange.
  void MoveTo(long long position);
  void Step(ScrollPart part);

  ScrollBarMouse m_mouse;
};

// How a scroll bar describes itself to assistive technology: its position
// as a value that may be set.
class TScrollBarAccessible : public TControlAccessible {
 public:
  explicit TScrollBarAccessible(TScrollBar& bar);
  [[nodiscard]] AccessibleRole Role() const override { return AccessibleRole::ScrollBar; }
  [[nodiscard]] unsigned States() const override;
  [[nodiscard]] std::optional<AccessibleValue> Value() const override;
  // Moves the thumb there, as a drag would (OnChange when it moved).
  bool SetValue(double value) override;

 private:
  TScrollBar& m_bar;
};

}  // namespace mp
