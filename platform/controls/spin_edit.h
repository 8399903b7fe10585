// TSpinEdit: an edit box for a whole number with up and down arrow buttons.
//
// Choices a user meets:
// - A step (an arrow button or the Up and Down keys) writes the new number
//   and selects it all, so that typing replaces it, as after AutoSelect.
// - A notch of the wheel over the field is an Up (away from the user) or a
//   Down key press.
// - MinValue and MaxValue limit Value, SetValue, the steps and the text left
//   behind when focus goes, but only while MinValue < MaxValue; otherwise
//   (both 0 by default) nothing is limited and nothing is ever rewritten.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/controls/edit.h"
#include "platform/ui/press_tracker.h"

namespace mp {

class TSpinEdit : public TEdit {
 public:
  explicit TSpinEdit(TComponent* owner);
  ~TSpinEdit() override;

  [[nodiscard]] std::string ClassName() const override { return "TSpinEdit"; }

  // The text as a number; text that is no number reads as MinValue.
  [[nodiscard]] std::int32_t Value() const;
  void SetValue(std::int32_t value);
  [[nodiscard]] std::int32_t MinValue() const { return m_minValue; }
  void SetMinValue(std::int32_t v) { m_minValue = v; }
  [[nodiscard]] std::int32_t MaxValue() const { return m_maxValue; }
  void SetMaxValue(std::int32_t v) { m_maxValue = v; }
  [[nodiscard]] std::int32_t Increment() const { return m_increment; }
  void SetIncrement(std::int32_t v) { m_increment = v; }
  [[nodiscard]] bool EditorEnabled() const { return m_editorEnabled; }
  void SetEditorEnabled(bool v) { m_editorEnabled = v; }

 protected:
  enum class Part { None, Up, Down };

  void KeyDown(Key& key, TShiftState shift) override;
  void KeyPress(char32_t& ch) override;
  void FocusChanged(bool focused, FocusReason reason) override;
  [[nodiscard]] FocusReason ClickFocusReason(int x, int y) const override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool MouseWheel(TShiftState shift, int dx, int dy) override;
  // The arrow over the arrow buttons, the I-beam over the text.
  [[nodiscard]] CursorShape CursorAt(int x, int y) const override;
  void MouseLeave() override;
  void CaptureLost() override;
  void Paint(Painter& painter) override;
  [[nodiscard]] std::unique_ptr<TControlAccessible> CreateAccessible() override;
  [[nodiscard]] TRect TextArea() const override;
  [[nodiscard]] bool UserCanEdit() const override { return m_editorEnabled; }
  [[nodiscard]] bool AcceptsPasted(char32_t ch) const override;

  // The arrow column inside the border, and its two halves.
  [[nodiscard]] TRect ArrowColumn() const;
  [[nodiscard]] TRect UpRect() const;
  [[nodiscard]] TRect DownRect() const;
  [[nodiscard]] Part PartAt(int x, int y) const;

  std::int32_t m_minValue = 0;
  std::int32_t m_maxValue = 0;
  std::int32_t m_increment = 1;
  bool m_editorEnabled = true;

 private:
  [[nodiscard]] bool Limited() const { return m_minValue < m_maxValue; }
  [[nodiscard]] std::int32_t Limit(std::int32_t value) const;
  // Adds (Up) or subtracts (Down) Increment, wrapping at 32 bits.
  void Step(Part part);
  void SetHot(Part part);

  Part m_hovered = Part::None;  // under the pointer, for the hover look
  Part m_pressed = Part::None;  // the arrow the press tracker holds
  PressTracker m_press{*this, [this] { InvalidateRect(ArrowColumn()); }};
};

// How a spin field describes itself to assistive technology: an edit box's
// text with the number as a value that may be set.
class TSpinEditAccessible : public TEditAccessible {
 public:
  explicit TSpinEditAccessible(TSpinEdit& spin);
  [[nodiscard]] AccessibleRole Role() const override { return AccessibleRole::SpinButton; }
  [[nodiscard]] std::optional<AccessibleValue> Value() const override;
  // Types the number in place of the whole text.
  bool SetValue(double value) override;
  void NoteChange(AccessibilityBridge& bridge) override;

 private:
  TSpinEdit& m_spin;
  double m_toldValue = 0;
};

}  // namespace mp
