// TButton: a push button.
#pragma once

#include <string>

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
  std::string m_caption;
};

}  // namespace mp
