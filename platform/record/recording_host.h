// A Host that records: it forwards everything to the real host and writes
// the session as a replay script (data/man/mixpaint-replay.1) that makes
// mixpaint-replay reproduce it: the set-up first, then every input the
// window receives, with the time between as `wait`.
//
// The program's clock is the recording's own: it stands still while an
// event is handled and moves only where a replay's would, to the event's
// time or to the timer that fell due. An event that arrives after a timer
// fell due but before the loop ran it is stamped just before the timer, as
// the program handled it; a replay then runs the two in the same order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"
#include "platform/record/event_script.h"
#include "platform/record/script_file.h"

namespace mp {

// What the desktop knows that the Host interface does not tell.
struct RecordedDesktop {
  std::function<FrameExtents()> frame;  // as the window manager drew it
  std::function<TSize()> workArea;
  // The font file to name in the set-up, "" for the font a replay finds itself.
  std::function<std::string()> fontFile;
  // Whether the real host's clock runs by itself (a real window's) or moves
  // only when told (the headless host's, which needs no stopping).
  bool clockRuns = true;
};

class RecordingHost final : public Host {
 public:
  // Writes to `out` (script_file.h: whole lines, until a write fails).
  RecordingHost(Host& real, std::unique_ptr<ScriptFile> out, RecordedDesktop desktop);
  // Writes what is still held back and the closing lines.
  ~RecordingHost() override;
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  // From here on a crash (a fatal signal) first writes out what this
  // recording holds, the event being handled included: a script that
  // leads up to the crash.
  void WriteOutOnCrash();

  // Host
  void CreateWindow(const WindowRequest& request) override { m_real.CreateWindow(request); }
  void ShowWindow(WindowState state, bool activate) override;
  [[nodiscard]] WindowGeometry Geometry() const override { return m_real.Geometry(); }
  void Present(const PixelView& frame, std::span<const TRect> dirty) override {
    m_real.Present(frame, dirty);
  }
  std::optional<HostEvent> WaitEvent(std::optional<std::int64_t> deadlineMs) override;
  [[nodiscard]] std::int64_t NowMs() const override {
    return m_desktop.clockRuns ? m_now : m_real.NowMs();
  }
  void SetPointer(bool captured, CursorShape shape) override {
    m_captured = captured;
    m_real.SetPointer(captured, shape);
  }
  std::optional<std::string> ClipboardText(Selection which) override;
  void SetClipboardText(Selection which, const std::string& text) override;
  void Beep() override { m_real.Beep(); }
  [[nodiscard]] HostEnvironment Environment() const override { return m_real.Environment(); }
  void MessageBox(const std::string& caption, const std::string& text) override {
    m_real.MessageBox(caption, text);
  }
  // What assistive technology does is not input the script can carry: a
  // session driven through it is recorded without those requests.
  AccessibilityBridge* StartAccessibility(AccessibleNode& application) override {
    return m_real.StartAccessibility(application);
  }

 private:
  // The lines of the event just handled, with its time.
  void WriteHeldLines();
  void WriteSetUp();
  void WriteLine(std::string_view line);
  void WriteEnding();
  // The lines reach the file at least once a second, and at the end.
  void Flush();
  std::optional<HostEvent> WaitRealEvent(std::optional<std::int64_t> deadlineMs);
  static void OnFatalSignal(int signal);

  Host& m_real;
  std::unique_ptr<ScriptFile> m_out;
  RecordedDesktop m_desktop;
  EventScript m_script;
  std::int64_t m_now;
  std::int64_t m_written;  // the time the script has reached
  std::string m_buffer;    // written, not yet in the file
  std::int64_t m_flushedAt;
  bool m_setUpWritten = false;
  bool m_endingWritten = false;
  bool m_captured = false;
  WindowGeometry m_geometry;               // as of the last change the window heard of
  std::optional<std::string> m_clipboard;  // what a replay's clipboard holds
  std::optional<std::string> m_primary;
  // The event being handled: its time and lines, written once it is done,
  // after what its handling read from the clipboard.
  std::int64_t m_heldTime = 0;
  std::vector<std::string> m_pasted;
  std::vector<std::string> m_held;
};

}  // namespace mp
