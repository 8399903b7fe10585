// TScrollBar: a scroll bar control with arrow buttons, a trough and a thumb.
//
// Input becomes scroll requests, each a new position held within Min and the
// largest position (Max, or Max - PageSize + 1 with a page):
//   press on an arrow      line left / right (-/+ SmallChange), at once, then
//                          again after 250 ms and every 50 ms while held on it
//   press in the trough    page left / right (-/+ LargeChange), repeating the
//                          same way until the thumb reaches the pointer
//   thumb drag             the position under the thumb, live; more than 40 px
//                          across from the bar it snaps back to the start
//   keys while focused     Left/Up, Right/Down, PageUp, PageDown, Home (Min),
//                          End (the largest position); key repeat acts too
// OnChange follows a request only when the position changed, after it is
// stored and the thumb moved.
#pragma once

#include <optional>

#include "platform/controls/press_tracker.h"
#include "platform/ui/win_control.h"

namespace mp {

enum TScrollBarKind { sbHorizontal, sbVertical };

class TScrollBar : public TWinControl {
 public:
  // The parts, named for a horizontal bar (a vertical one: Left is up).
  enum class Part { None, LineLeft, LineRight, PageLeft, PageRight, Thumb };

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

  // Geometry in the bar's own coordinates, the one source for painting and
  // hit testing. An empty thumb means the track has no room for one.
  [[nodiscard]] Part PartAt(TPoint p) const;
  [[nodiscard]] TRect PartRect(Part part) const;
  [[nodiscard]] TRect LineLeftRect() const;
  [[nodiscard]] TRect LineRightRect() const;
  [[nodiscard]] TRect TrackRect() const;
  [[nodiscard]] TRect ThumbRect() const;
  [[nodiscard]] TRect PageLeftRect() const;   // track left of the thumb
  [[nodiscard]] TRect PageRightRect() const;  // track right of the thumb

  TNotifyEvent OnChange;

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void CaptureLost() override;
  void KeyDown(Key& key, TShiftState shift) override;
  void Paint(Painter& painter) override;

  int m_position = 0;
  int m_min = 0;
  int m_max = 100;
  int m_smallChange = 1;
  int m_largeChange = 1;
  int m_pageSize = 0;
  TScrollBarKind m_kind = sbHorizontal;

 private:
  struct ThumbDrag {
    int grabOffset = 0;     // pointer minus thumb start, along the bar
    int startPosition = 0;  // where the thumb snaps back to
  };

  [[nodiscard]] bool Horizontal() const { return m_kind == sbHorizontal; }
  [[nodiscard]] int Length() const;     // along the bar
  [[nodiscard]] int Thickness() const;  // across it
  [[nodiscard]] int Along(TPoint p) const { return Horizontal() ? p.X : p.Y; }
  [[nodiscard]] int StartOf(const TRect& r) const { return Horizontal() ? r.Left : r.Top; }
  [[nodiscard]] int EndOf(const TRect& r) const { return Horizontal() ? r.Right : r.Bottom; }
  [[nodiscard]] TRect Span(int from, int to) const;  // [from, to) along, full across
  [[nodiscard]] int ArrowLength() const;
  [[nodiscard]] int TrackLength() const;
  [[nodiscard]] int ThumbLength() const;
  [[nodiscard]] long long FreeLength() const;    // track less thumb: how far the thumb travels
  [[nodiscard]] long long LastPosition() const;  // the largest position
  [[nodiscard]] int ThumbOffset() const;         // thumb start past the track start
  [[nodiscard]] long long PositionForOffset(long long offset) const;

  // A scroll request's result: clamped, stored, the thumb moved, OnChange.
  void MoveTo(long long position);
  void Step(Part part);
  void StepHeld();
  void DragTo(TPoint p);
  void EndPress();

  PressTracker m_press;
  Part m_pressedPart = Part::None;
  TPoint m_pointer;  // the last place the mouse was reported at
  std::optional<ThumbDrag> m_drag;
};

}  // namespace mp
