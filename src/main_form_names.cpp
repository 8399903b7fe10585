// The names a screen reader says for the main window's controls, which the
// window's definition leaves without labels. The button and the window keep
// their captions.
#include <string>
#include <utility>

#include "src/main_form.h"

void NameControlsForAssistiveTechnology(TForm1& form) {
  const std::pair<mp::TControl*, const char*> names[] = {
      {form.SpinEdit1, "Pen width"},    {form.ScrollBar1, "Red"},
      {form.ScrollBar2, "Green"},       {form.ScrollBar3, "Blue"},
      {form.Edit2, "Red value"},        {form.Edit3, "Green value"},
      {form.Edit4, "Blue value"},       {form.Edit1, "Colour swatch"},
      {form.Image1, "Drawing surface"},
  };
  for (const auto& [control, name] : names) {
    if (control != nullptr) control->SetAccessibleName(name);
  }
  if (form.Image1 != nullptr) {
    form.Image1->SetAccessibleDescription(
        "The picture: the left button draws with the pen, the right button fills an area");
  }
}
