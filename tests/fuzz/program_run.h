// The program started as a user starts it, on `host` (the headless host, or
// a host in front of it), shown, and driven by the scripted desktop on
// `desktop`; it counts the calls of each method the window's definition
// bound, for the state a run ends in.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/driver/headless_driver.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/application.h"
#include "src/main_form.h"
#include "src/program.h"

namespace mp::fuzz {

class ProgramRun {
 public:
  ProgramRun(Host& host, HeadlessHost& desktop) {
    CurrentColor = clBlack;
    m_app = StartProgram(host, "mixpaint", [this](TApplication& app) {
      app.SetMethodObserver([this](const TForm&, const std::string& method) { ++m_calls[method]; });
    });
    m_driver = std::make_unique<HeadlessDriver>(desktop, *m_app);
    m_app->ShowMainForm();
    m_driver->Pump();
    m_driver->Shown();
  }
  ~ProgramRun() {
    // The driver refers to the application, the application to the host.
    m_driver.reset();
    m_app.reset();
    Form1 = nullptr;
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  [[nodiscard]] HeadlessDriver& Drive() { return *m_driver; }
  [[nodiscard]] const HeadlessDriver& Drive() const { return *m_driver; }
  [[nodiscard]] const std::map<std::string, int>& Calls() const { return m_calls; }

 private:
  std::unique_ptr<TApplication> m_app;
  std::unique_ptr<HeadlessDriver> m_driver;
  std::map<std::string, int> m_calls;
};

}  // namespace mp::fuzz
