// TSpinEdit: an edit box for a whole number with up and down arrow buttons.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/controls/edit.h"

namespace mp {

// The number a spin field's text reads as, or nothing when it is no number.
std::optional<std::int32_t> ParseSpinValue(std::string_view text);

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
  std::int32_t m_minValue = 0;
  std::int32_t m_maxValue = 0;
  std::int32_t m_increment = 1;
  bool m_editorEnabled = true;
};

}  // namespace mp
