// A window on the headless host for tests: add controls to it, then drive
// it with the input a user gives.
#pragma once

#include <memory>

#include "platform/driver/headless_driver.h"
#include "platform/graphics/color.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace mp::testing {

class FormFixture {
 public:
  explicit FormFixture(HeadlessSettings settings = {})
      : host(std::move(settings)),
        app(std::make_unique<TApplication>(host, "test")),
        drive(host, *app) {
    app->CreateForm(form);  // no definition to load: an empty window
    form->SetName("Form1");
    form->SetBounds(0, 0, 600 + 16, 400 + 39);  // client 600 x 400 with the default frame
  }

  template <class T>
  T* Add(const char* name, int left, int top, int width, int height) {
    auto* control = new T(form);  // owned by the form
    control->SetName(name);
    control->SetParent(form);
    control->SetBounds(left, top, width, height);
    return control;
  }

  // The control under test, at the one place every test gives it; tests
  // then address it through its own coordinates (ToWindow, ClickOn, MoveTo),
  // never by where it lies.
  template <class T>
  T* Add(const char* name, int width, int height) {
    return Add<T>(name, kPlace.X, kPlace.Y, width, height);
  }
  // A second control beside the first, clear of it: below it or right of it.
  template <class T>
  T* AddBelow(const char* name, const TControl& above, int width, int height) {
    return Add<T>(name, above.Left(), above.Top() + above.Height() + kGap, width, height);
  }
  template <class T>
  T* AddRightOf(const char* name, const TControl& left, int width, int height) {
    return Add<T>(name, left.Left() + left.Width() + kGap, left.Top(), width, height);
  }
  // A new size where the control already stands.
  static void SetSize(TControl& control, int width, int height) {
    control.SetBounds(control.Left(), control.Top(), width, height);
  }

  // Shows the window, active: the first tab stop takes focus.
  void Show() {
    form->CreateWindow(host, "test", nullptr);  // again, at the size set above
    form->ShowWindow(WindowState::Normal, true);
    drive.Pump();
    drive.Shown();
  }

  // Addressing a control by itself, not by where it happens to lie: a point
  // in its own coordinates becomes the window's client coordinates (scrolled
  // as the window shows it).
  [[nodiscard]] TPoint ToWindow(const TControl& control, TPoint local) const {
    const TRect r = form->ClientRectOf(control, control.ClientRect());
    return {r.Left + local.X, r.Top + local.Y};
  }
  [[nodiscard]] static TPoint Center(const TControl& control) {
    return {control.Width() / 2, control.Height() / 2};
  }
  // What the screen shows at a point of the control.
  [[nodiscard]] TColor ScreenAt(const TControl& control, int x, int y) {
    const TPoint p = ToWindow(control, {x, y});
    return RGBFromPixel(host.Screen().Row(p.Y)[p.X]);
  }
  void MoveTo(const TControl& control, TPoint local) {
    const TPoint p = ToWindow(control, local);
    drive.MoveTo(p.X, p.Y);
  }
  void ClickOn(const TControl& control, TPoint local, TMouseButton button = mbLeft) {
    const TPoint p = ToWindow(control, local);
    drive.Click(button, p.X, p.Y);
  }

  static constexpr TPoint kPlace{20, 30};  // of the control under test
  static constexpr int kGap = 20;          // between it and the ones beside it

  HeadlessHost host;
  std::unique_ptr<TApplication> app;
  TForm* form = nullptr;
  HeadlessDriver drive;
};

}  // namespace mp::testing
