/*
 * Connects the windows to the host: the first form built without error becomes the main one, which
 * receives the host's events and is repainted after them. Handlers, paints and timer callbacks run
 * through Guarded, so an exception ends in a message box and not in the loop. Controls find the
 * accessibility bridge through the global Application set here.
 */
#include "platform/ui/application.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/ui/accessible.h"

namespace mp {

TApplication* Application = nullptr;

TApplication::TApplication(Host& host, const std::string& programPath)
    : TComponent(nullptr),
      m_host(host),
      m_environment(host.Environment()),
      m_timers([&host] { return host.NowMs(); }),
      m_title(TitleFromPath(programPath)) {
  Application = this;
}

TApplication::~TApplication() {
  // The windows go first; nothing may reach them through the bridge then.
  if (m_accessibility != nullptr) m_accessibility->Detach();
  // Cleared before the windows are freed, since a control's destructor looks for the bridge
  // through this pointer and must find none.
  m_accessibility = nullptr;
  // Not left to the base destructor, which runs only after the timers and the other members here
  // are gone.
  DestroyComponents();
  if (Application == this) Application = nullptr;
}

// Cuts at the first dot and keeps the first character as it stands: "/opt/MyTool.v2.bin" gives
// "MyTool.v2.bin", then "MyTool", then "Mytool". Only A to Z are lowered, and a name that starts
// with a dot comes out empty.
std::string TApplication::TitleFromPath(const std::string& path) {
  std::string name = path;
  if (const auto slash = name.find_last_of('/'); slash != std::string::npos) {
    name = name.substr(slash + 1);
  }
  if (const auto dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
  for (std::size_t i = 1; i < name.size(); ++i) {
    const char c = name[i];
    if (c >= 'A' && c <= 'Z') name[i] = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

std::string TApplication::MessageText(const std::string& what) {
  // A full stop is added after a text that ends in a character sorting above it.
  if (!what.empty() && static_cast<unsigned char>(what.back()) > '.') return what + ".";
  return what;
}

// The loader runs first because scaling works on the controls and stored sizes it puts in place. A
// throw from any step leaves m_mainForm as it was, so CreateForm can delete the form.
void TApplication::BuildForm(TForm& form) {
  if (m_formLoader) m_formLoader(form);
  form.ScaleToScreen(m_environment.pixelsPerInch);
  form.CreateWindow(m_host, m_title, m_icon.get());
  if (m_mainForm == nullptr) {
    m_mainForm = &form;
    form.OnCloseRequest = [this] { Terminate(); };
  }
}

void TApplication::ShowException(const std::exception& error) {
  // A failed allocation's own text is the library's name for it.
  const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
  m_host.MessageBox(m_title, MessageText(outOfMemory ? "Out of memory" : error.what()));
}

AccessibleNode& TApplication::Accessible() {
  if (m_accessible == nullptr) m_accessible = std::make_unique<TApplicationAccessible>(*this);
  return *m_accessible;
}

namespace {
// Every control's description, made now: an edit box's tells later changes
// of its text from what it had at the start.
void DescribeAll(TControl& control) {
  static_cast<void>(control.Accessible());
  if (auto* win = dynamic_cast<TWinControl*>(&control)) {
    for (TControl* c : win->Controls()) DescribeAll(*c);
  }
}
}  // namespace

void TApplication::StartAccessibility() {
  if (m_accessibilityAsked) return;
  // Set before the answer is known, so a host that returns no bridge is not asked again.
  m_accessibilityAsked = true;
  m_accessibility = m_host.StartAccessibility(Accessible());
  if (m_accessibility == nullptr) return;
  for (TComponent* c : Components()) {
    if (auto* form = dynamic_cast<TForm*>(c)) DescribeAll(*form);
  }
}

void TApplication::ShowMainForm() {
  if (m_mainForm == nullptr) return;
  StartAccessibility();
  switch (m_environment.showCommand) {
    case ShowCommand::Maximized: m_mainForm->ShowWindow(WindowState::Maximized, true); break;
    case ShowCommand::MinNoActive: m_mainForm->ShowWindow(WindowState::Minimized, false); break;
    case ShowCommand::None:
    case ShowCommand::Normal: m_mainForm->ShowWindow(WindowState::Normal, true); break;
  }
  Paint();
}

template <class F>
void TApplication::Guarded(F&& code) {
  try {
    code();
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    m_host.MessageBox(m_title, MessageText("Unknown error"));
  }
}

void TApplication::RunGuarded(const std::function<void()>& code) {
  Guarded(code);
}

void TApplication::Dispatch(const HostEvent& event) {
  if (m_mainForm == nullptr) return;
  Guarded([&] { m_mainForm->HandleEvent(event); });
}

void TApplication::Paint() {
  if (m_mainForm == nullptr) return;
  Guarded([&] { m_mainForm->PaintInvalid(); });
}

void TApplication::RunDueTimers() {
  Guarded([&] { m_timers.RunDue(m_host.NowMs()); });
  Paint();
}

void TApplication::ProcessMessages() {
  while (!m_terminated) {
    // The deadline is the present moment, which makes this a poll: no event ends the loop.
    std::optional<HostEvent> event = m_host.WaitEvent(m_host.NowMs());
    if (!event) break;
    Dispatch(*event);
  }
  RunDueTimers();
}

// With the clock at 100, timers due at 120 and 150 and a target of 140, the clock goes to 120,
// that timer runs, and the clock ends at 140 with the other still pending. The max keeps an
// overdue timer from turning the clock back.
void TApplication::AdvanceClockTo(std::int64_t targetMs,
                                  const std::function<void(std::int64_t)>& setClock) {
  for (;;) {
    const auto due = m_timers.NextDue();
    if (!due || *due > targetMs) break;
    setClock(std::max(m_host.NowMs(), *due));
    RunDueTimers();
    ProcessMessages();
  }
  setClock(std::max(m_host.NowMs(), targetMs));
  RunDueTimers();
}

void TApplication::Run() {
  ShowMainForm();
  while (!m_terminated) {
    Paint();
    std::optional<HostEvent> event = m_host.WaitEvent(m_timers.NextDue());
    if (event) Dispatch(*event);
    // Done after an event too, so steady input cannot hold the timers back.
    RunDueTimers();
  }
}

}  // namespace mp
