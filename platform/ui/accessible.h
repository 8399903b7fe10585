// The descriptions assistive technology reads: what every control shares
// (its name, states, place, parent and children), completed by each control
// kind with its role, value, text and actions; the window's and the
// application's own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/host/accessibility.h"

namespace mp {

class TApplication;
class TControl;
class TForm;

class TControlAccessible : public AccessibleNode {
 public:
  explicit TControlAccessible(TControl& control) : m_control(control) {}

  // The name the program gave, or else what the control shows (its caption
  // or text).
  [[nodiscard]] std::string Name() const override;
  [[nodiscard]] std::string Description() const override;
  [[nodiscard]] unsigned States() const override;
  [[nodiscard]] AccessibleNode* ParentNode() const override;
  [[nodiscard]] std::vector<AccessibleNode*> Children() const override;
  [[nodiscard]] TRect ClientExtents() const override;
  bool GrabFocus() override;

 protected:
  [[nodiscard]] TControl& Control() const { return m_control; }
  [[nodiscard]] virtual std::string FallbackName() const { return {}; }
  // Runs a change asked for from outside as the loop runs a handler: what
  // it throws is shown in a message box and the program goes on.
  void Act(const std::function<void()>& change) const;

 private:
  TControl& m_control;
};

class TFormAccessible : public TControlAccessible {
 public:
  explicit TFormAccessible(TForm& form);

  [[nodiscard]] AccessibleRole Role() const override { return AccessibleRole::Frame; }
  [[nodiscard]] unsigned States() const override;
  [[nodiscard]] AccessibleNode* ParentNode() const override;
  // The controls, then the menu popped up over them while one is open.
  [[nodiscard]] std::vector<AccessibleNode*> Children() const override;
  [[nodiscard]] TRect ClientExtents() const override;

 protected:
  [[nodiscard]] std::string FallbackName() const override;

 private:
  TForm& m_form;
};

class TApplicationAccessible : public AccessibleNode {
 public:
  explicit TApplicationAccessible(TApplication& app) : m_app(app) {}

  [[nodiscard]] AccessibleRole Role() const override { return AccessibleRole::Application; }
  [[nodiscard]] std::string Name() const override;
  [[nodiscard]] unsigned States() const override { return 0; }
  [[nodiscard]] AccessibleNode* ParentNode() const override { return nullptr; }
  [[nodiscard]] std::vector<AccessibleNode*> Children() const override;

 private:
  TApplication& m_app;
};

}  // namespace mp
