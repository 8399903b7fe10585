// TWinControl: a control that holds other controls, takes the keyboard focus
// and has a place in the tab order.
#pragma once

#include <vector>

#include "platform/ui/control.h"

namespace mp {

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  [[nodiscard]] std::string ClassName() const override { return "TWinControl"; }

  // Child controls in creation order (which is also paint order).
  [[nodiscard]] const std::vector<TControl*>& Controls() const { return m_controls; }
  // Children that are windowed controls, sorted by tab order.
  [[nodiscard]] std::vector<TWinControl*> TabList() const;

  [[nodiscard]] int TabOrder() const { return m_tabOrder; }
  void SetTabOrder(int order) { m_tabOrder = order; }
  [[nodiscard]] bool TabStop() const { return m_tabStop; }
  void SetTabStop(bool v) { m_tabStop = v; }

  // Visible and enabled, with every parent up to the window.
  [[nodiscard]] bool CanFocus() const;
  [[nodiscard]] bool Focused() const;
  void SetFocus();

 protected:
  friend class TForm;
  friend class TControl;

  // Keyboard input while focused; setting `key` to Key::None marks it handled.
  virtual void KeyDown(Key& key, TShiftState shift);
  virtual void KeyUp(Key& key, TShiftState shift);
  // A typed character (control characters included: 8 Backspace, 13 Enter...).
  virtual void KeyPress(char32_t& ch);
  virtual void FocusChanged(bool focused, FocusReason reason);
  // A left press on the control moves the keyboard focus to it.
  [[nodiscard]] virtual bool FocusOnClick() const { return true; }
  // How focus that a left press at (x, y) brings counts: a press on a part
  // that is no text (a spin field's arrows) arrives like the keyboard's.
  [[nodiscard]] virtual FocusReason ClickFocusReason(int /*x*/, int /*y*/) const {
    return FocusReason::Mouse;
  }

 private:
  void AddChild(TControl* child);
  void RemoveChild(TControl* child);

  std::vector<TControl*> m_controls;
  int m_tabOrder = -1;
  bool m_tabStop = true;
};

}  // namespace mp
