/*
 * Keeps what controls share: place, visibility, colour, mouse events and the way to the window and
 * the desktop. The setters return early when nothing changes, and otherwise mark the affected area
 * through InvalidateRect, which hands it to the form in client coordinates. Form() climbs the
 * parents and Application() goes on to the form's owner, so a control off a window repaints
 * nothing and gets defaults.
 */
#include "platform/ui/control.h"

#include "platform/ui/accessible.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/metrics.h"
#include "platform/ui/win_control.h"

namespace mp {

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// Announces only a node that was already made; Announce() could make one now, and a virtual call
// from this destructor no longer reaches the derived class. Input is given up before RemoveChild,
// because GiveUpInput finds the form through the parent.
TControl::~TControl() {
  if (AccessibilityBridge* bridge = ListeningBridge();
      bridge != nullptr && m_accessible != nullptr) {
    AccessibleEvent removed;
    removed.type = AccessibleEvent::Type::Removed;
    removed.node = m_accessible.get();
    bridge->Announce(removed);
  }
  GiveUpInput();
  if (m_parent != nullptr) m_parent->RemoveChild(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == m_parent) return;
  // Needs the old parent still in place, since the form is found through it; the last call marks
  // the place on the new one.
  Invalidate();
  if (m_parent != nullptr) m_parent->RemoveChild(this);
  m_parent = parent;
  if (m_parent != nullptr) m_parent->AddChild(this);
  Invalidate();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // A negative size becomes zero: a width of -5 is stored as 0.
  const TRect bounds = TRect::FromSize(left, top, width < 0 ? 0 : width, height < 0 ? 0 : height);
  if (bounds == m_bounds) return;
  Invalidate();
  m_bounds = bounds;
  Invalidate();
}

void TControl::GiveUpInput() {
  if (TForm* form = Form(); form != nullptr && form != this) form->ControlRemoved(this);
}

void TControl::SetVisible(bool v) {
  if (v == m_visible) return;
  // Invalidate must run before the flag changes, because InvalidateRect ignores a hidden control;
  // the call at the end therefore has an effect only when showing.
  if (!v) {
    GiveUpInput();
    Invalidate();  // the place it leaves shows the window again
  }
  m_visible = v;
  Invalidate();
}

void TControl::SetEnabled(bool v) {
  if (v == m_enabled) return;
  if (!v) GiveUpInput();
  m_enabled = v;
  Invalidate();
}

void TControl::SetColor(TColor color) {
  if (color == m_color) return;
  m_color = color;
  Invalidate();
}

const TFont& TControl::Font() const {
  static const TFont kDefault;
  const TForm* form = Form();
  return form != nullptr ? form->WindowFont() : kDefault;
}

void TControl::Invalidate() {
  InvalidateRect(ClientRect());
}

void TControl::InvalidateRect(const TRect& local) {
  TForm* form = Form();
  if (form == nullptr || !m_visible) return;
  if (form == this) {
    form->InvalidateClient(local);
    return;
  }
  // Clipped to the control first, so a rectangle reaching past its edge marks nothing of its
  // neighbours.
  form->InvalidateClient(form->ClientRectOf(*this, local.Intersect(ClientRect())));
}

TForm* TControl::Form() const {
  const TControl* c = this;
  while (c->m_parent != nullptr) c = c->m_parent;
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));  // NOLINT: the tree is mutable
}

TApplication* TControl::Application() const {
  const TForm* form = Form();
  return form != nullptr ? dynamic_cast<TApplication*>(form->Owner()) : nullptr;
}

std::optional<std::string> TControl::ClipboardText(Selection which) const {
  const TApplication* app = Application();
  if (app == nullptr) return std::nullopt;
  return app->HostRef().ClipboardText(which);
}

void TControl::SetClipboardText(const std::string& text, Selection which) const {
  if (const TApplication* app = Application()) app->HostRef().SetClipboardText(which, text);
}

void TControl::Beep() const {
  if (const TApplication* app = Application()) app->HostRef().Beep();
}

std::string TControl::DecimalSeparator() const {
  const TApplication* app = Application();
  return app != nullptr ? app->Environment().decimalSeparator : std::string(".");
}

int TControl::ScreenPixels(int pixelsAt96) const {
  const TApplication* app = Application();
  return ScaledPixels(pixelsAt96, app != nullptr ? app->Environment().pixelsPerInch : 0);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // An unset event is an empty std::function, which would throw if called.
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Paint(Painter& /*painter*/) {}

// Made on demand and not in the constructor, where the virtual CreateAccessible would not reach
// the derived class. The control owns the node, so the reference must not outlive it.
TControlAccessible& TControl::Accessible() {
  if (m_accessible == nullptr) m_accessible = CreateAccessible();
  return *m_accessible;
}

namespace {

// A control with no description of its own kind: a plain image of itself.
class TPlainAccessible : public TControlAccessible {
 public:
  using TControlAccessible::TControlAccessible;
  [[nodiscard]] AccessibleRole Role() const override { return AccessibleRole::Image; }
};

}  // namespace

std::unique_ptr<TControlAccessible> TControl::CreateAccessible() {
  return std::make_unique<TPlainAccessible>(*this);
}

AccessibilityBridge* TControl::ListeningBridge() {
  // The global needs its qualified name here, as the member function Application() hides it.
  return ::mp::Application != nullptr ? ::mp::Application->Accessibility() : nullptr;
}

void TControl::Announce(AccessibleEvent::Type type) {
  AccessibilityBridge* bridge = ListeningBridge();
  // Leaves before Accessible() is called, so no node is made while nobody listens.
  if (bridge == nullptr) return;
  AccessibleEvent event;
  event.type = type;
  event.node = &Accessible();
  bridge->Announce(event);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

}  // namespace mp
