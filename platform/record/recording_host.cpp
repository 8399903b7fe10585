#include "platform/record/recording_host.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <utility>

#include "platform/host/window_frame.h"
#include "platform/script/script_words.h"

namespace mp {

namespace {

const char* ShowName(ShowCommand show) {
  switch (show) {
    case ShowCommand::Normal: return "normal";
    case ShowCommand::Maximized: return "maximized";
    case ShowCommand::MinNoActive: return "minnoactive";
    case ShowCommand::None: break;
  }
  return "none";
}

// How often at least what was recorded reaches the file; between, it
// gathers in memory, so that a move costs no system call of its own.
constexpr std::int64_t kFlushMs = 1000;
constexpr std::size_t kFlushBytes = std::size_t{1} << 16U;

// The recording a fatal signal writes out.
RecordingHost* g_writtenOnCrash = nullptr;
constexpr std::array<int, 5> kFatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

}  // namespace

RecordingHost::RecordingHost(Host& real, std::unique_ptr<ScriptFile> out, RecordedDesktop desktop)
    : m_real(real),
      m_out(std::move(out)),
      m_desktop(std::move(desktop)),
      m_now(real.NowMs()),
      m_written(m_now),
      m_flushedAt(m_now) {}

// The real host must still exist here, since Flush reads its clock. Held lines go out before the
// ending, which is skipped if a close line already brought it. A session without events still gets
// its set-up, which WriteLine puts first.
RecordingHost::~RecordingHost() {
  std::vector<std::string> lines;
  m_script.SettleKeyPress(nullptr, lines);
  m_held.insert(m_held.end(), lines.begin(), lines.end());
  WriteHeldLines();
  WriteEnding();
  Flush();
  if (g_writtenOnCrash == this) g_writtenOnCrash = nullptr;
}

void RecordingHost::WriteOutOnCrash() {
  g_writtenOnCrash = this;
  for (const int signal : kFatalSignals) std::signal(signal, OnFatalSignal);
}

void RecordingHost::OnFatalSignal(int signal) {
  if (RecordingHost* r = g_writtenOnCrash; r != nullptr && r->m_setUpWritten) {
    ScriptFile& out = *r->m_out;
    out.WriteFromSignal(r->m_buffer);
    if (r->m_held.empty() && r->m_pasted.empty()) {
      std::signal(signal, SIG_DFL);
      std::raise(signal);
      return;
    }
    // The event that was being handled, at its time.
    std::array<char, 32> wait{};
    std::size_t at = wait.size();
    wait[--at] = '\n';
    for (std::int64_t ms = std::max<std::int64_t>(0, r->m_heldTime - r->m_written);
         ms > 0 || at == wait.size() - 1; ms /= 10) {
      wait[--at] = static_cast<char>('0' + ms % 10);
    }
    out.WriteFromSignal("wait ");
    out.WriteFromSignal(std::string_view(wait.data() + at, wait.size() - at));
    for (const auto* lines : {&r->m_pasted, &r->m_held}) {
      for (const std::string& line : *lines) {
        out.WriteFromSignal(line);
        out.WriteFromSignal("\n");
      }
    }
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void RecordingHost::ShowWindow(WindowState state, bool activate) {
  m_real.ShowWindow(state, activate);
  m_geometry = m_real.Geometry();
  m_script.Shown(m_geometry);
}

void RecordingHost::WriteLine(std::string_view line) {
  if (m_out->Stopped()) return;
  if (!m_setUpWritten) WriteSetUp();
  m_buffer += line;
  m_buffer += '\n';
  if (m_buffer.size() >= kFlushBytes) Flush();
}

void RecordingHost::Flush() {
  m_out->Write(m_buffer);
  m_buffer.clear();
  m_flushedAt = m_real.NowMs();
}

void RecordingHost::WriteSetUp() {
  m_setUpWritten = true;
  WriteLine("# mixpaint session: replay with mixpaint-replay FILE");
  const HostEnvironment env = m_real.Environment();
  const FrameExtents frame = m_desktop.frame ? m_desktop.frame() : kDefaultFrame;
  const TSize screen = m_desktop.workArea ? m_desktop.workArea() : TSize{1920, 1080};
  WriteLine("dpi " + std::to_string(env.pixelsPerInch));
  WriteLine("frame " + std::to_string(frame.left) + " " + std::to_string(frame.top) + " " +
            std::to_string(frame.right) + " " + std::to_string(frame.bottom));
  WriteLine("screen " + std::to_string(screen.Width) + " " + std::to_string(screen.Height));
  WriteLine(std::string("show ") + ShowName(env.showCommand));
  WriteLine("decimal " + env.decimalSeparator);
  if (const std::string font = m_desktop.fontFile ? m_desktop.fontFile() : ""; !font.empty()) {
    WriteLine("font " + font);
  }
  WriteLine("start");
}

void RecordingHost::WriteEnding() {
  if (m_endingWritten) return;
  m_endingWritten = true;
  WriteLine("# Take away the '# ' to see the state at the end and to save the surface:");
  WriteLine("# dump");
  WriteLine("# save surface surface.png");
}

void RecordingHost::WriteHeldLines() {
  if (m_held.empty() && m_pasted.empty()) return;
  // With m_written at 1000 and an event at 1250 this writes "wait 250"; a second event at 1250
  // gets no wait line.
  if (m_heldTime > m_written) {
    WriteLine("wait " + std::to_string(m_heldTime - m_written));
    m_written = m_heldTime;
  }
  for (const std::string& line : m_pasted) WriteLine(line);
  for (const std::string& line : m_held) {
    // A closed window takes no commands: what a user may turn on goes first.
    if (line == "close") WriteEnding();
    WriteLine(line);
  }
  m_pasted.clear();
  m_held.clear();
}

std::optional<HostEvent> RecordingHost::WaitEvent(std::optional<std::int64_t> deadlineMs) {
  if (!m_script.AwaitsText()) WriteHeldLines();
  std::optional<HostEvent> event = WaitRealEvent(deadlineMs);
  // If SettleKeyPress returns true, the event belongs to the waiting press, and neither the clock
  // nor the held time moves. Otherwise the press's lines go out before Translate adds those of the
  // new event.
  if (event && m_script.AwaitsText()) {
    // The text a key press typed comes at the press's time.
    if (m_script.SettleKeyPress(&*event, m_held)) return event;
    WriteHeldLines();
  }
  if (!event) {
    // A timeout moves the clock to the deadline itself, however late the real host returned.
    if (deadlineMs) m_now = std::max(m_now, *deadlineMs);
    return event;
  }
  std::int64_t stamp = m_real.NowMs();
  // With the clock at 1000, a timer due at 1500 and an event seen at 1520, the stamp becomes 1499.
  if (m_desktop.clockRuns && deadlineMs && *deadlineMs > m_now) {
    // Handled before the timer that is due: so it is in the replay too.
    stamp = std::min(stamp, *deadlineMs - 1);
  }
  m_now = std::max(m_now, stamp);
  m_heldTime = NowMs();
  if (event->type == HostEvent::Type::Geometry) m_geometry = m_real.Geometry();
  m_script.Translate(*event, m_captured, m_geometry, m_held);
  return event;
}

std::optional<HostEvent> RecordingHost::WaitRealEvent(std::optional<std::int64_t> deadlineMs) {
  // A clock that moves only when told waits for nobody: the lines go out at the end.
  if (!m_desktop.clockRuns) return m_real.WaitEvent(deadlineMs);
  for (;;) {
    const std::int64_t flushAt = m_flushedAt + kFlushMs;
    // With text waiting since a flush at 5000 and a deadline of 8000, the loop waits until 6000,
    // flushes, finds the buffer empty and then waits until 8000.
    if (m_buffer.empty() || (deadlineMs && *deadlineMs <= flushAt)) {
      return m_real.WaitEvent(deadlineMs);
    }
    if (m_real.NowMs() >= flushAt) {
      Flush();
      continue;
    }
    // Nothing returned here means that the flush is due, not that the caller's deadline has
    // passed, so the loop goes on.
    if (std::optional<HostEvent> event = m_real.WaitEvent(flushAt)) return event;
  }
}

std::optional<std::string> RecordingHost::ClipboardText(Selection which) {
  std::optional<std::string> text = m_real.ClipboardText(which);
  std::optional<std::string>& replayed = which == Selection::Primary ? m_primary : m_clipboard;
  if (text && text != replayed) {
    // Another program's text: the replay puts it there before the event
    // that read it. No text cannot be put back once a replay holds one: a
    // script has no line for it.
    m_pasted.push_back(std::string(which == Selection::Primary ? "primary " : "clipboard ") +
                       script::EscapeText(*text));
    replayed = text;
  }
  return text;
}

// No line is written: the replayed program sets the same text itself. Remembering it keeps a later
// read from being taken for another program's text.
void RecordingHost::SetClipboardText(Selection which, const std::string& text) {
  m_real.SetClipboardText(which, text);
  (which == Selection::Primary ? m_primary : m_clipboard) = text;
}

}  // namespace mp
