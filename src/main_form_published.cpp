// The published members of TForm1 in declaration order: what the window's
// definition may name.
#include <array>

#include "src/main_form.h"

namespace {

template <class T, T* TForm1::*Field>
mp::PublishedField FieldOf(const char* name, const char* className) {
  return {name, className, [](mp::TForm& form, mp::TComponent* component) {
            auto* typed = dynamic_cast<T*>(component);
            if (typed == nullptr) return false;
            static_cast<TForm1&>(form).*Field = typed;
            return true;
          }};
}

template <void (TForm1::*Method)(mp::TObject*)>
mp::PublishedMethod Notify(const char* name) {
  return {name, [](mp::TForm& form) -> mp::AnyEvent {
            auto* self = static_cast<TForm1*>(&form);
            return mp::TNotifyEvent([self](mp::TObject* sender) { (self->*Method)(sender); });
          }};
}

}  // namespace

std::span<const mp::PublishedField> TForm1::PublishedFields() const {
  static const std::array<mp::PublishedField, 11> kFields = {
      FieldOf<mp::TXPManifest, &TForm1::XPManifest1>("XPManifest1", "TXPManifest"),
      FieldOf<mp::TSpinEdit, &TForm1::SpinEdit1>("SpinEdit1", "TSpinEdit"),
      FieldOf<mp::TImage, &TForm1::Image1>("Image1", "TImage"),
      FieldOf<mp::TScrollBar, &TForm1::ScrollBar1>("ScrollBar1", "TScrollBar"),
      FieldOf<mp::TScrollBar, &TForm1::ScrollBar2>("ScrollBar2", "TScrollBar"),
      FieldOf<mp::TScrollBar, &TForm1::ScrollBar3>("ScrollBar3", "TScrollBar"),
      FieldOf<mp::TEdit, &TForm1::Edit1>("Edit1", "TEdit"),
      FieldOf<mp::TButton, &TForm1::Button1>("Button1", "TButton"),
      FieldOf<mp::TEdit, &TForm1::Edit2>("Edit2", "TEdit"),
      FieldOf<mp::TEdit, &TForm1::Edit3>("Edit3", "TEdit"),
      FieldOf<mp::TEdit, &TForm1::Edit4>("Edit4", "TEdit"),
  };
  return kFields;
}

std::span<const mp::PublishedMethod> TForm1::PublishedMethods() const {
  static const std::array<mp::PublishedMethod, 7> kMethods = {
      Notify<&TForm1::ScrollBar1Change>("ScrollBar1Change"),
      Notify<&TForm1::Button1Click>("Button1Click"),
      Notify<&TForm1::ScrollBar2Change>("ScrollBar2Change"),
      Notify<&TForm1::ScrollBar3Change>("ScrollBar3Change"),
      {"Image1MouseMove",
       [](mp::TForm& form) -> mp::AnyEvent {
         auto* self = static_cast<TForm1*>(&form);
         return mp::TMouseMoveEvent([self](mp::TObject* sender, mp::TShiftState shift, int x,
                                           int y) { self->Image1MouseMove(sender, shift, x, y); });
       }},
      {"Image1MouseDown",
       [](mp::TForm& form) -> mp::AnyEvent {
         auto* self = static_cast<TForm1*>(&form);
         return mp::TMouseEvent(
             [self](mp::TObject* sender, mp::TMouseButton button, mp::TShiftState shift, int x,
                    int y) { self->Image1MouseDown(sender, button, shift, x, y); });
       }},
      Notify<&TForm1::SpinEdit1Change>("SpinEdit1Change"),
  };
  return kMethods;
}
