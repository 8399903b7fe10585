// How each control kind describes itself to assistive technology.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/accessible.h"

namespace mp {

class TButton;
class TEdit;
class TImage;
class TScrollBar;
class TSpinEdit;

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

class TImageAccessible : public TControlAccessible {
 public:
  using TControlAccessible::TControlAccessible;
  [[nodiscard]] AccessibleRole Role() const override { return AccessibleRole::Image; }
};

class TEditAccessible : public TControlAccessible {
 public:
  explicit TEditAccessible(TEdit& edit);
  [[nodiscard]] AccessibleRole Role() const override { return AccessibleRole::Text; }
  [[nodiscard]] unsigned States() const override;
  [[nodiscard]] bool HasText() const override { return true; }
  [[nodiscard]] std::u32string Text() const override;
  [[nodiscard]] int Caret() const override;
  [[nodiscard]] std::pair<int, int> Selection() const override;
  bool SetSelection(int start, int end) override;
  [[nodiscard]] bool TextEditable() const override;
  bool ReplaceText(int start, int end, const std::u32string& with) override;
  [[nodiscard]] std::pair<int, int> TextRange(int offset, TextBoundary boundary,
                                              TextPiece piece) const override;
  // Where the text line draws them, scrolled within the box and with the
  // window; characters scrolled out lie outside the box.
  [[nodiscard]] TRect TextExtents(int start, int end) const override;
  // Only characters that show inside the box are found.
  [[nodiscard]] int OffsetAtPoint(TPoint client) const override;
  [[nodiscard]] std::vector<TextAttribute> TextAttributes() const override;

  // Announces how the text, the caret and the selection changed since they
  // were last told.
  virtual void NoteChange(AccessibilityBridge& bridge);

 protected:
  [[nodiscard]] std::string FallbackName() const override;
  // Types the characters into the selection as the keyboard would.
  void Type(const std::u32string& text);
  [[nodiscard]] TEdit& Edit() const { return m_edit; }

 private:
  // The box of the text line between two x of the text, in the control's
  // coordinates.
  [[nodiscard]] TRect LineBox(long long fromX, long long toX) const;

  TEdit& m_edit;
  std::uint64_t m_toldRevision = 0;  // the text's revision last told
  int m_toldCaret = 0;
  std::pair<int, int> m_toldSelection;
};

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
