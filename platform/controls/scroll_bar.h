// TScrollBar: a scroll bar control with arrow buttons, a trough and a thumb.
#pragma once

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

  TNotifyEvent OnChange;

 protected:
  int m_position = 0;
  int m_min = 0;
  int m_max = 100;
  int m_smallChange = 1;
  int m_largeChange = 1;
  int m_pageSize = 0;
  TScrollBarKind m_kind = sbHorizontal;
};

}  // namespace mp
