// The published members of TForm1 in declaration order: what the window's
// definition may name.
#include <array>
#include <functional>
#include <variant>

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

// The method bound to the window, as the event type its own parameters make
// (TNotifyEvent, TMouseEvent, TMouseMoveEvent); a method of any other shape
// does not compile.
template <auto Method, class... Args>
mp::AnyEvent Bound(TForm1* self, void (TForm1::* /*method*/)(Args...)) {
  return mp::AnyEvent(std::in_place_type<std::function<void(Args...)>>,
                      [self](Args... args) { (self->*Method)(args...); });
}

template <auto Method>
mp::PublishedMethod MethodOf(const char* name) {
  return {name, [](mp::TForm& form) { return Bound<Method>(static_cast<TForm1*>(&form), Method); }};
}

}  // namespace

// The definition names each member as it is spelt here; these write each
// name once and give the reader its text.
#define MIXPAINT_FIELD(Class, name) FieldOf<mp::Class, &TForm1::name>(#name, #Class)
#define MIXPAINT_METHOD(name) MethodOf<&TForm1::name>(#name)

std::span<const mp::PublishedField> TForm1::PublishedFields() const {
  static const std::array<mp::PublishedField, 11> kFields = {
      MIXPAINT_FIELD(TXPManifest, XPManifest1),
      MIXPAINT_FIELD(TSpinEdit, SpinEdit1),
      MIXPAINT_FIELD(TImage, Image1),
      MIXPAINT_FIELD(TScrollBar, ScrollBar1),
      MIXPAINT_FIELD(TScrollBar, ScrollBar2),
      MIXPAINT_FIELD(TScrollBar, ScrollBar3),
      MIXPAINT_FIELD(TEdit, Edit1),
      MIXPAINT_FIELD(TButton, Button1),
      MIXPAINT_FIELD(TEdit, Edit2),
      MIXPAINT_FIELD(TEdit, Edit3),
      MIXPAINT_FIELD(TEdit, Edit4),
  };
  return kFields;
}

std::span<const mp::PublishedMethod> TForm1::PublishedMethods() const {
  static const std::array<mp::PublishedMethod, 7> kMethods = {
      MIXPAINT_METHOD(ScrollBar1Change), MIXPAINT_METHOD(Button1Click),
      MIXPAINT_METHOD(ScrollBar2Change), MIXPAINT_METHOD(ScrollBar3Change),
      MIXPAINT_METHOD(Image1MouseMove),  MIXPAINT_METHOD(Image1MouseDown),
      MIXPAINT_METHOD(SpinEdit1Change),
  };
  return kMethods;
}

#undef MIXPAINT_FIELD
#undef MIXPAINT_METHOD
