// TControl: a component with a place on a window, which paints itself and
// takes mouse input. Non-windowed controls (TImage) are plain TControls.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/host/accessibility.h"
#include "platform/host/host.h"
#include "platform/ui/component.h"
#include "platform/ui/events.h"

namespace mp {

class Painter;
class TFont;
class TForm;
class TWinControl;
class TApplication;
class TControlAccessible;

// How the keyboard focus arrived at a control (or left it).
enum class FocusReason { Keyboard, Mouse, Startup, Activation, Program };

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  [[nodiscard]] std::string ClassName() const override { return "TControl"; }

  [[nodiscard]] TWinControl* Parent() const { return m_parent; }
  void SetParent(TWinControl* parent);

  [[nodiscard]] int Left() const { return m_bounds.Left; }
  [[nodiscard]] int Top() const { return m_bounds.Top; }
  [[nodiscard]] int Width() const { return m_bounds.Width(); }
  [[nodiscard]] int Height() const { return m_bounds.Height(); }
  void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
  void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
  void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
  void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
  virtual void SetBounds(int left, int top, int width, int height);
  // In the parent's coordinates (a form's scrolled area).
  [[nodiscard]] const TRect& BoundsRect() const { return m_bounds; }
  [[nodiscard]] TRect ClientRect() const { return {0, 0, Width(), Height()}; }

  [[nodiscard]] bool Visible() const { return m_visible; }
  void SetVisible(bool v);
  [[nodiscard]] bool Enabled() const { return m_enabled; }
  void SetEnabled(bool v);
  [[nodiscard]] TColor Color() const { return m_color; }
  virtual void SetColor(TColor color);
  // Every control uses its window's font.
  [[nodiscard]] const TFont& Font() const;

  // The pointer is over the control (for hover looks).
  [[nodiscard]] bool MouseInControl() const { return m_hovered; }

  void Invalidate();
  void InvalidateRect(const TRect& local);
  [[nodiscard]] TForm* Form() const;
  // The application whose window the control is on (nullptr off a window).
  [[nodiscard]] TApplication* Application() const;

  // What the desktop offers a control, through its window's application.
  // Off a window there is no clipboard and no bell, and the screen is taken
  // for one of 96 pixels per inch with "." as the decimal separator.
  // Nothing when the selection has no text to give (Host::ClipboardText).
  [[nodiscard]] std::optional<std::string> ClipboardText(
      Selection which = Selection::Clipboard) const;
  void SetClipboardText(const std::string& text, Selection which = Selection::Clipboard) const;
  void Beep() const;
  [[nodiscard]] std::string DecimalSeparator() const;
  // A size of `pixelsAt96` at 96 pixels per inch on the application's screen.
  [[nodiscard]] int ScreenPixels(int pixelsAt96) const;

  // What assistive technology is told: the name the program gives (where it
  // gives none, what the control shows serves) and a description.
  [[nodiscard]] const std::string& AccessibleName() const { return m_accessibleName; }
  void SetAccessibleName(std::string name) { m_accessibleName = std::move(name); }
  [[nodiscard]] const std::string& AccessibleDescription() const { return m_accessibleDescription; }
  void SetAccessibleDescription(std::string text) { m_accessibleDescription = std::move(text); }
  // The control's description, made when first asked for.
  [[nodiscard]] TControlAccessible& Accessible();

  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnClick;

 protected:
  friend class TForm;
  friend class TWinControl;

  // Input the loop delivers, in the control's own coordinates. The defaults
  // raise the matching events.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // The wheel turned over the control by whole notches (dy > 0 away from the
  // user, dx > 0 to the right), one axis at a time. Returns whether the
  // control took it; what it does not take goes on to the window.
  virtual bool MouseWheel(TShiftState /*shift*/, int /*dx*/, int /*dy*/) { return false; }
  // The pointer's shape at (x, y) over the control.
  [[nodiscard]] virtual CursorShape CursorAt(int /*x*/, int /*y*/) const {
    return CursorShape::Arrow;
  }
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // The mouse capture this control held was taken away.
  virtual void CaptureLost() {}
  // The window's font changed (the controls that fit their height to it).
  virtual void FontChanged() {}
  // Fits its height to the window's font (edit boxes): the stored height's
  // margin over the designed text height is kept.
  [[nodiscard]] virtual bool FitsHeightToFont() const { return false; }
  virtual void Paint(Painter& painter);

  void Click();
  // Hands back the focus, the capture and the hover the window gave it.
  void GiveUpInput();
  void SetColorValue(TColor color) { m_color = color; }

  // Each control kind describes itself.
  [[nodiscard]] virtual std::unique_ptr<TControlAccessible> CreateAccessible();
  // The bridge to the desktop's assistive technology while it listens,
  // otherwise nullptr: announcing costs nothing when nobody listens.
  [[nodiscard]] static AccessibilityBridge* ListeningBridge();
  void Announce(AccessibleEvent::Type type);

 private:
  TWinControl* m_parent = nullptr;
  TRect m_bounds;
  bool m_visible = true;
  bool m_enabled = true;
  bool m_hovered = false;
  TColor m_color = clBtnFace;
  std::string m_accessibleName;
  std::string m_accessibleDescription;
  std::unique_ptr<TControlAccessible> m_accessible;
};

}  // namespace mp
