#include "platform/record/recording_host.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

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

int CloseScript(std::FILE* file) {
  return file != nullptr ? std::fclose(file) : 0;
}

}  // namespace

std::FILE* RecordingHost::OpenScript(const std::string& path, std::FILE* err) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    std::fprintf(err, "mixpaint: cannot record to '%s': %s; running without recording\n",
                 path.c_str(), std::strerror(errno));
    return nullptr;
  }
  // Each line reaches the file as it is written: a session that ends
  // abruptly leaves a script of everything up to its last event.
  std::setvbuf(file, nullptr, _IOLBF, BUFSIZ);
  return file;
}

RecordingHost::RecordingHost(Host& real, std::FILE* out, RecordedDesktop desktop)
    : m_real(real),
      m_out(out, CloseScript),
      m_desktop(std::move(desktop)),
      m_now(real.NowMs()),
      m_written(m_now),
      m_clipboard(),
      m_primary() {
  std::fputs("# mixpaint session: replay with mixpaint-replay FILE\n", m_out.get());
}

RecordingHost::~RecordingHost() {
  std::vector<std::string> lines;
  m_script.SettleKeyPress(nullptr, lines);
  m_held.insert(m_held.end(), lines.begin(), lines.end());
  WriteHeldLines();
  WriteEnding();
}

void RecordingHost::ShowWindow(WindowState state, bool activate) {
  m_real.ShowWindow(state, activate);
  m_geometry = m_real.Geometry();
  m_script.Shown(m_geometry);
}

void RecordingHost::WriteLine(const std::string& line) {
  if (!m_setUpWritten) WriteSetUp();
  std::fputs(line.c_str(), m_out.get());
  std::fputc('\n', m_out.get());
}

void RecordingHost::WriteSetUp() {
  m_setUpWritten = true;
  const HostEnvironment env = m_real.Environment();
  const FrameExtents frame = m_desktop.frame ? m_desktop.frame() : FrameExtents{8, 31, 8, 8};
  const TSize screen = m_desktop.workArea ? m_desktop.workArea() : TSize{1920, 1080};
  std::FILE* out = m_out.get();
  std::fprintf(out, "dpi %d\n", env.pixelsPerInch);
  std::fprintf(out, "frame %d %d %d %d\n", frame.left, frame.top, frame.right, frame.bottom);
  std::fprintf(out, "screen %d %d\n", screen.Width, screen.Height);
  std::fprintf(out, "show %s\n", ShowName(env.showCommand));
  std::fprintf(out, "decimal %s\n", env.decimalSeparator.c_str());
  if (!m_desktop.fontFile.empty()) std::fprintf(out, "font %s\n", m_desktop.fontFile.c_str());
  std::fputs("start\n", out);
}

void RecordingHost::WriteEnding() {
  if (m_endingWritten) return;
  m_endingWritten = true;
  WriteLine("# Take away the '# ' to see the state at the end and to save the surface:");
  WriteLine("# dump");
  WriteLine("# save surface surface.png");
  std::fflush(m_out.get());
}

void RecordingHost::WriteHeldLines() {
  if (m_held.empty() && m_pasted.empty()) return;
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
  std::optional<HostEvent> event = m_real.WaitEvent(deadlineMs);
  if (event && m_script.AwaitsText()) {
    // The text a key press typed comes at the press's time.
    if (m_script.SettleKeyPress(&*event, m_held)) return event;
    WriteHeldLines();
  }
  if (!event) {
    if (deadlineMs) m_now = std::max(m_now, *deadlineMs);
    return event;
  }
  std::int64_t stamp = m_real.NowMs();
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

std::string RecordingHost::ClipboardText(Selection which) {
  std::string text = m_real.ClipboardText(which);
  std::string& replayed = which == Selection::Primary ? m_primary : m_clipboard;
  if (text != replayed) {
    // Another program's text: the replay puts it there before the event
    // that read it.
    m_pasted.push_back(std::string(which == Selection::Primary ? "primary " : "clipboard ") +
                       script::EscapeText(text));
    replayed = text;
  }
  return text;
}

void RecordingHost::SetClipboardText(Selection which, const std::string& text) {
  m_real.SetClipboardText(which, text);
  (which == Selection::Primary ? m_primary : m_clipboard) = text;
}

}  // namespace mp
