// The headless host: input comes from a script, the clock moves only when
// told, the frame stays in memory, and beeps and message boxes are counted.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/window_frame.h"

namespace mp {

struct HeadlessSettings {
  int pixelsPerInch = 96;
  FrameExtents frame = kDefaultFrame;
  TSize screen{1920, 1080};
  ShowCommand showCommand = ShowCommand::None;
  std::string decimalSeparator = ".";
};

class HeadlessHost final : public Host {
 public:
  explicit HeadlessHost(HeadlessSettings settings = {});

  // Back to the state the host was made in, with the same settings, for a
  // new program: no window, an empty screen, the clock at 0. The screen's
  // memory is kept for the next window of its size, so a process that runs
  // one program after another (a fuzz target) does not map it afresh each time.
  void Restart();

  // Host
  void CreateWindow(const WindowRequest& request) override;
  void ShowWindow(WindowState state, bool activate) override;
  [[nodiscard]] WindowGeometry Geometry() const override;
  void Present(const PixelView& frame, std::span<const TRect> dirty) override;
  std::optional<HostEvent> WaitEvent(std::optional<std::int64_t> deadlineMs) override;
  [[nodiscard]] std::int64_t NowMs() const override { return m_now; }
  void SetPointer(bool captured, CursorShape shape) override {
    m_captured = captured;
    m_cursor = shape;
    ++m_pointerCalls;
  }
  std::optional<std::string> ClipboardText(Selection which) override { return TextOf(which); }
  void SetClipboardText(Selection which, const std::string& text) override { TextOf(which) = text; }
  void Beep() override { ++m_beeps; }
  [[nodiscard]] HostEnvironment Environment() const override {
    return {m_settings.pixelsPerInch, m_settings.decimalSeparator, m_settings.showCommand};
  }
  void MessageBox(const std::string& caption, const std::string& text) override;
  AccessibilityBridge* StartAccessibility(AccessibleNode& application) override {
    m_accessibleRoot = &application;
    return m_accessibility;
  }

  // The desktop's side (the headless driver, which keeps the desktop's
  // rules): events for the program, the clock, and the window as the user
  // changed it, which takes effect for the program with a Geometry event.
  void Post(HostEvent event) { m_queue.push_back(std::move(event)); }
  void SetNow(std::int64_t nowMs) { m_now = nowMs; }
  void SetOuterSize(int outerWidth, int outerHeight);
  void SetState(WindowState state) { m_state = state; }

  [[nodiscard]] int Beeps() const { return m_beeps; }
  [[nodiscard]] int MessageBoxes() const { return static_cast<int>(m_messages.size()); }
  [[nodiscard]] const std::vector<std::string>& Messages() const { return m_messages; }
  [[nodiscard]] bool Captured() const { return m_captured; }
  [[nodiscard]] CursorShape Cursor() const { return m_cursor; }
  // How often the window told the capture or the pointer's shape.
  [[nodiscard]] int PointerCalls() const { return m_pointerCalls; }
  // The clipboard, as another application copies to it and pastes from it;
  // before anything was copied it holds no text, which reads as the empty one.
  [[nodiscard]] std::string ClipboardText() { return TextOf(Selection::Clipboard).value_or(""); }
  void SetClipboardText(const std::string& text) { TextOf(Selection::Clipboard) = text; }
  [[nodiscard]] bool Visible() const { return m_visible; }
  [[nodiscard]] const std::string& Caption() const { return m_request.caption; }
  // What the screen shows of the client area: every presented pixel.
  [[nodiscard]] PixelView Screen();
  // Assistive technology in the same process: what hears the platform's
  // announcements once the window shows (nobody by default), and the tree.
  void ListenForAccessibility(AccessibilityBridge* bridge) { m_accessibility = bridge; }
  [[nodiscard]] AccessibleNode* AccessibleRoot() const { return m_accessibleRoot; }
  // How many pixels the presents copied so far (what a redraw cost).
  [[nodiscard]] long long PresentedPixels() const { return m_presentedPixels; }

 private:
  [[nodiscard]] TSize ClientFor(const TRect& outer) const;
  std::optional<std::string>& TextOf(Selection which) {
    return which == Selection::Primary ? m_primary : m_clipboard;
  }

  HeadlessSettings m_settings;
  AccessibilityBridge* m_accessibility = nullptr;
  AccessibleNode* m_accessibleRoot = nullptr;
  WindowRequest m_request;
  IconImage m_icon;
  bool m_hasIcon = false;
  WindowState m_state = WindowState::Normal;
  TRect m_normalOuter;
  bool m_visible = false;
  bool m_captured = false;
  CursorShape m_cursor = CursorShape::Arrow;
  int m_pointerCalls = 0;
  std::int64_t m_now = 0;
  std::deque<HostEvent> m_queue;
  std::optional<std::string> m_clipboard;  // nothing until something is copied
  std::optional<std::string> m_primary;
  int m_beeps = 0;
  std::vector<std::string> m_messages;
  TSize m_screenSize;
  std::vector<Pixel> m_screen;
  long long m_presentedPixels = 0;
};

}  // namespace mp
