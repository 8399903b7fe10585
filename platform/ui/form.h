// TForm: the window. It owns its controls, holds the keyboard focus and the
// mouse capture, routes input, scrolls its controls (AutoScroll) and paints
// what was invalidated into its frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/host/host.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/published.h"
#include "platform/ui/win_control.h"

namespace mp {

class FormScrollBars;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  [[nodiscard]] std::string ClassName() const override { return "TForm"; }

  // The published members of the concrete window class, in declaration order.
  [[nodiscard]] virtual std::span<const PublishedField> PublishedFields() const { return {}; }
  [[nodiscard]] virtual std::span<const PublishedMethod> PublishedMethods() const { return {}; }

  // Stored values. Left/Top/Width/Height are the outer place and size.
  [[nodiscard]] const std::string& Caption() const { return m_caption; }
  void SetCaption(std::string caption) { m_caption = std::move(caption); }
  TFont& WindowFont() { return m_font; }
  [[nodiscard]] const TFont& WindowFont() const { return m_font; }
  [[nodiscard]] bool OldCreateOrder() const { return m_oldCreateOrder; }
  void SetOldCreateOrder(bool v) { m_oldCreateOrder = v; }
  [[nodiscard]] int PixelsPerInch() const { return m_pixelsPerInch; }
  void SetPixelsPerInch(int v) { m_pixelsPerInch = v; }
  [[nodiscard]] int TextHeight() const { return m_textHeight; }
  void SetTextHeight(int v) { m_textHeight = v; }
  [[nodiscard]] bool AutoScroll() const { return m_autoScroll; }
  void SetAutoScroll(bool v) { m_autoScroll = v; }
  void SetColor(TColor color) override;

  // Scales the font to the screen and, when the height of "0" in it differs
  // from TextHeight, every control's edges by that height over TextHeight.
  void ScaleToScreen(int screenPixelsPerInch);

  // The window on the host.
  void CreateWindow(Host& host, const std::string& windowClass, const IconImage* icon);
  void ShowWindow(WindowState state, bool activate);
  [[nodiscard]] bool WindowActive() const { return m_active; }
  [[nodiscard]] TSize ClientSize() const { return m_clientSize; }

  // Focus and capture, each one field changed through one function.
  [[nodiscard]] TWinControl* ActiveControl() const { return m_focused; }
  void FocusControl(TWinControl* control, FocusReason reason);
  void SelectNext(bool forward);
  // The control holding the mouse capture; the form itself when a press on
  // its background holds it; nullptr when none.
  [[nodiscard]] TControl* CaptureControl() const { return m_capture; }
  // The pointer's shape: that of the control holding the capture, or else of
  // the one under the pointer.
  [[nodiscard]] CursorShape Cursor() const { return m_cursor; }

  // Input from the loop.
  void HandleEvent(const HostEvent& event);

  // A menu popped up inside the window for `owner` (an edit box's context
  // menu), its top-left at `at` in client coordinates where it fits there.
  // While it is open it takes the mouse and the keyboard; choosing an entry,
  // Escape, a press outside it, a move of the focus, the owner's removal, a
  // new client size or the window's deactivation close it. Opened by the keyboard, its first
  // enabled entry is highlighted.
  void OpenPopup(TControl& owner, std::vector<MenuEntry> entries, TPoint at, bool byKeyboard);
  void ClosePopup();
  [[nodiscard]] PopupMenu* Popup() const { return m_popup.get(); }

  // Painting: rectangles in client coordinates.
  void InvalidateClient(const TRect& rect);
  void InvalidateAll();  // the whole client area
  [[nodiscard]] bool HasInvalid() const { return !m_dirty.empty(); }
  // Paints what was invalidated and presents just that.
  void PaintInvalid();
  [[nodiscard]] PixelView Frame() {
    return {m_frame.data(), m_clientSize.Width, m_clientSize.Height, m_clientSize.Width};
  }
  // A control's rectangle (its own coordinates) in client coordinates.
  [[nodiscard]] TRect ClientRectOf(const TControl& control, const TRect& local) const;

  // The window's own scroll bars (AutoScroll).
  [[nodiscard]] bool HorzScrollBarVisible() const;
  [[nodiscard]] bool VertScrollBarVisible() const;
  [[nodiscard]] TPoint ScrollPos() const;
  // Scrolls the window the least that shows the control whole; one larger
  // than the view has its top-left corner at the view's. Focus moving to a
  // control does this, whatever moved it, except the window's reactivation.
  void ScrollInView(const TControl& control);

  // Raised when the user closes the window.
  std::function<void()> OnCloseRequest;

 protected:
  friend class TControl;
  friend class TWinControl;
  void ControlRemoved(TControl* control);
  void Paint(Painter& painter) override;
  [[nodiscard]] std::unique_ptr<TControlAccessible> CreateAccessible() override;

 private:
  void HandleMouseDown(const HostEvent& e);
  void HandleMouseUp(const HostEvent& e);
  void HandleMouseMove(const HostEvent& e);
  void HandleWheel(const HostEvent& e);
  void HandleKeyDown(const HostEvent& e);
  void HandleKeyUp(const HostEvent& e);
  void HandleText(const HostEvent& e);
  // Input while a menu is open; false for what the window handles as ever.
  bool HandlePopupEvent(const HostEvent& e);
  void HandlePopupKey(Key key, unsigned mods);
  [[nodiscard]] bool TextOfPopupKey(const HostEvent& e);
  void ChoosePopupEntry(int index);
  void CancelCapture();
  void Activate();
  void Deactivate();
  void GeometryChanged();

  void SetCapture(TControl* control);
  void SetHovered(TControl* control);
  // Tells the host the capture and the pointer's shape when either changed.
  void UpdatePointer();
  [[nodiscard]] TControl* ControlAt(TPoint client) const;
  [[nodiscard]] TPoint ToControl(const TControl& control, TPoint client) const;
  [[nodiscard]] TShiftState ShiftFor(unsigned mods) const;
  void DeliverChar(char32_t ch);
  [[nodiscard]] TWinControl* FirstFocusable() const;
  void UpdateScrollBars();

  std::string m_caption;
  TFont m_font;
  bool m_oldCreateOrder = false;
  int m_pixelsPerInch = 96;
  int m_textHeight = 13;
  bool m_autoScroll = true;

  Host* m_host = nullptr;
  bool m_active = false;
  TSize m_clientSize;
  std::vector<Pixel> m_frame;
  std::vector<TRect> m_dirty;

  TWinControl* m_focused = nullptr;
  TWinControl* m_savedFocus = nullptr;  // while the window is not active
  bool m_everActive = false;
  TControl* m_capture = nullptr;
  TControl* m_hovered = nullptr;
  unsigned m_buttons = 0;  // ssLeft / ssRight / ssMiddle held
  std::optional<TPoint> m_pointer;
  CursorShape m_cursor = CursorShape::Arrow;
  bool m_hostCaptured = false;  // as the host was last told

  struct LastPress {
    TMouseButton button = mbLeft;
    std::int64_t timeMs = 0;
    TPoint where;
    int clicks = 0;  // 1 for a single press, 2 for a double click's second
  } m_lastPress;

  std::unique_ptr<FormScrollBars> m_scrollBars;

  std::unique_ptr<PopupMenu> m_popup;
  TControl* m_popupOwner = nullptr;
  bool m_popupPressed = false;  // a release now chooses what it is over
  bool m_popupHeld = false;     // the press that opened the menu is still held
  bool m_popupKeyDown = false;  // the last key pressed went to the menu
};

}  // namespace mp
