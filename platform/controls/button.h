// TButton: a push button.
//
//   input (only while enabled)        pressed look             OnClick
//   left press on it                  on                       -
//   moved off / back on while held    follows the pointer      -
//   left release on it / off it       off                      once / none
//   Space down while focused          on (key repeat: stays)   -
//   Space up                          off                      once
//   Enter down while focused          -                        once per press,
//                                                              and per key repeat
//   focus or capture lost mid-press   off                      none
// Not a default button and no accelerator: Enter elsewhere clicks nothing.
#pragma once

#include <string>

#include "platform/ui/accessible.h"
#include "platform/ui/press_tracker.h"
#include "platform/ui/win_control.h"

namespace mp {

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);
  ~TButton() override;

  [[nodiscard]] std::string ClassName() const override { return "TButton"; }

  [[nodiscard]] const std::string& Caption() const { return m_caption; }
  void SetCaption(std::string caption);

  // OnClick (inherited) is raised by a click, or Space or Enter while focused.

 protected:
  friend class TButtonAccessible;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override { Invalidate(); }
  void MouseLeave() override { Invalidate(); }
  void CaptureLost() override;
  void KeyDown(Key& key, TShiftState shift) override;
  void KeyUp(Key& key, TShiftState shift) override;
  void FocusChanged(bool focused, FocusReason reason) override;
  void Paint(Painter& painter) override;
  [[nodiscard]] std::unique_ptr<TControlAccessible> CreateAccessible() override;

 private:
  // What holds the press: one at a time, the other is ignored meanwhile.
  enum class PressSource { None, Mouse, Space };

  void EndPress(bool click);

  std::string m_caption;
  PressTracker m_press;
  PressSource m_source = PressSource::None;
};

// How a button describes itself to assistive technology: a push button
// with one action.
class TButtonAccessible : public TControlAccessible {
 public:
  explicit TButtonAccessible(TButton& button);
  [[nodiscard]] AccessibleRole Role() const override { return AccessibleRole::PushButton; }
  [[nodiscard]] std::vector<std::string> Actions() const override { return {"click"}; }
  // The one action clicks the button, as a click of the mouse would.
  bool DoAction(int index) override;

 protected:
  [[nodiscard]] std::string FallbackName() const override;

 private:
  TButton& m_button;
};

}  // namespace mp
