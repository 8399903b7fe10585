#include "platform/ui/application.h"

#include <utility>

#include "platform/ui/timer_queue.h"

namespace mp {

TApplication* Application = nullptr;

namespace {
std::function<void(TForm&)>& FormLoader() {
  static std::function<void(TForm&)> loader;
  return loader;
}
}  // namespace

TApplication::TApplication(Host& host, const std::string& programPath)
    : TComponent(nullptr), m_host(host), m_title(TitleFromPath(programPath)) {
  Application = this;
}

TApplication::~TApplication() {
  DestroyComponents();
  if (Application == this) Application = nullptr;
}

void TApplication::SetFormLoader(std::function<void(TForm&)> loader) {
  FormLoader() = std::move(loader);
}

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

void TApplication::BuildForm(TForm& form) {
  if (FormLoader()) FormLoader()(form);
  form.ScaleToScreen(m_host.PixelsPerInch());
  form.CreateWindow(m_host, m_title, m_icon.get());
  if (m_mainForm == nullptr) {
    m_mainForm = &form;
    form.OnCloseRequest = [this] { Terminate(); };
  }
}

void TApplication::ShowException(const std::exception& error) {
  m_host.MessageBox(m_title, MessageText(error.what()));
}

void TApplication::ShowMainForm() {
  if (m_mainForm == nullptr) return;
  switch (m_host.StartShowCommand()) {
    case ShowCommand::Maximized: m_mainForm->ShowWindow(WindowState::Maximized, true); break;
    case ShowCommand::MinNoActive: m_mainForm->ShowWindow(WindowState::Minimized, false); break;
    case ShowCommand::None:
    case ShowCommand::Normal: m_mainForm->ShowWindow(WindowState::Normal, true); break;
  }
  Paint();
}

void TApplication::Dispatch(const HostEvent& event) {
  if (m_mainForm == nullptr) return;
  try {
    m_mainForm->HandleEvent(event);
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    m_host.MessageBox(m_title, MessageText("Unknown error"));
  }
}

void TApplication::Paint() {
  if (m_mainForm == nullptr) return;
  try {
    m_mainForm->PaintInvalid();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void TApplication::RunDueTimers() {
  try {
    TimerQueue::Instance().RunDue(m_host.NowMs());
  } catch (const std::exception& error) {
    ShowException(error);
  }
  Paint();
}

void TApplication::ProcessMessages() {
  while (!m_terminated) {
    std::optional<HostEvent> event = m_host.WaitEvent(m_host.NowMs());
    if (!event) break;
    Dispatch(*event);
  }
  RunDueTimers();
}

void TApplication::Run() {
  ShowMainForm();
  while (!m_terminated) {
    Paint();
    std::optional<HostEvent> event = m_host.WaitEvent(TimerQueue::Instance().NextDue());
    if (event) Dispatch(*event);
    RunDueTimers();
  }
}

}  // namespace mp
