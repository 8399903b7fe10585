// TEdit: a single-line edit box.
#pragma once

#include <string>

#include "platform/ui/win_control.h"

namespace mp {

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);
  ~TEdit() override;

  [[nodiscard]] std::string ClassName() const override { return "TEdit"; }

  // UTF-8. Setting the text it already has does nothing; any other change
  // raises OnChange.
  [[nodiscard]] std::string Text() const;
  void SetText(const std::string& text);
  // Background colour (clWindow by default); the text stays clWindowText.
  void SetColor(TColor color) override;

  // In characters (code points); SelStart is where the selection starts.
  [[nodiscard]] int SelStart() const;
  [[nodiscard]] int SelLength() const;
  void SetSelStart(int start);
  void SetSelLength(int length);
  void SelectAll();

  [[nodiscard]] bool AutoSelect() const { return m_autoSelect; }
  void SetAutoSelect(bool v) { m_autoSelect = v; }

  TNotifyEvent OnChange;

 protected:
  // (the implementation adds its input handlers and state here)
  bool m_autoSelect = true;
};

}  // namespace mp
