// The main window: its controls, the colour the program draws with, and the
// handlers its definition binds to the controls' events.
#pragma once

#include <span>

#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/image.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/spin_edit.h"
#include "platform/controls/xp_manifest.h"
#include "platform/ui/form.h"

class TForm1 : public mp::TForm {
 public:
  explicit TForm1(mp::TComponent* owner) : TForm(owner) {}
  [[nodiscard]] std::string ClassName() const override { return "TForm1"; }

  // Published fields, stored by the window's definition.
  mp::TXPManifest* XPManifest1 = nullptr;
  mp::TSpinEdit* SpinEdit1 = nullptr;
  mp::TImage* Image1 = nullptr;
  mp::TScrollBar* ScrollBar1 = nullptr;
  mp::TScrollBar* ScrollBar2 = nullptr;
  mp::TScrollBar* ScrollBar3 = nullptr;
  mp::TEdit* Edit1 = nullptr;
  mp::TButton* Button1 = nullptr;
  mp::TEdit* Edit2 = nullptr;
  mp::TEdit* Edit3 = nullptr;
  mp::TEdit* Edit4 = nullptr;

  // Published methods, bound by the window's definition.
  void ScrollBar1Change(mp::TObject* Sender);
  void Button1Click(mp::TObject* Sender);
  void ScrollBar2Change(mp::TObject* Sender);
  void ScrollBar3Change(mp::TObject* Sender);
  void Image1MouseMove(mp::TObject* Sender, mp::TShiftState Shift, int X, int Y);
  void Image1MouseDown(mp::TObject* Sender, mp::TMouseButton Button, mp::TShiftState Shift, int X,
                       int Y);
  void SpinEdit1Change(mp::TObject* Sender);

  [[nodiscard]] std::span<const mp::PublishedField> PublishedFields() const override;
  [[nodiscard]] std::span<const mp::PublishedMethod> PublishedMethods() const override;
};

// Gives the controls the names assistive technology tells the user.
void NameControlsForAssistiveTechnology(TForm1& form);

extern TForm1* Form1;
extern mp::TColor CurrentColor;
