// TApplication: owns the windows and runs the message loop on the one thread:
// wait for the next event or due timer, dispatch it, paint what was
// invalidated. An exception that escapes one message is shown in a message
// box and the loop goes on.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/accessibility.h"
#include "platform/host/host.h"
#include "platform/ui/component.h"
#include "platform/ui/form.h"
#include "platform/ui/timer_queue.h"

namespace mp {

class TApplication : public TComponent {
 public:
  // `programPath` gives the default title (the executable's file name).
  TApplication(Host& host, const std::string& programPath);
  ~TApplication() override;

  [[nodiscard]] std::string ClassName() const override { return "TApplication"; }

  void Initialize() {}
  // Creates a window of class T: `ref` refers to it before it is built and is
  // cleared again when building fails. The first window becomes MainForm.
  template <class T>
  void CreateForm(T*& ref) {
    T* form = new T(this);  // owned by the application from here on
    ref = form;
    try {
      BuildForm(*form);
    } catch (...) {
      ref = nullptr;
      delete form;
      throw;
    }
  }

  // Honours the show command, then dispatches until Terminate.
  void Run();
  // The first half of Run: shows the main window as the show command says.
  void ShowMainForm();
  // Dispatches every event that is already waiting and every timer due by
  // now, then paints; never waits.
  void ProcessMessages();
  // Runs the timers due at or before the host's clock, then paints.
  void RunDueTimers();
  // For a host whose clock moves only when told: runs every timer due by
  // `targetMs` in order, each once `setClock` has moved the host's clock to
  // its due time, dispatching what is waiting after each; ends with the
  // clock at `targetMs`.
  void AdvanceClockTo(std::int64_t targetMs, const std::function<void(std::int64_t)>& setClock);
  void Terminate() { m_terminated = true; }

  [[nodiscard]] TForm* MainForm() const { return m_mainForm; }
  [[nodiscard]] const std::string& Title() const { return m_title; }
  [[nodiscard]] Host& HostRef() const { return m_host; }
  // What the desktop said at the start: read once, when the application is made.
  [[nodiscard]] const HostEnvironment& Environment() const { return m_environment; }
  [[nodiscard]] TimerQueue& Timers() { return m_timers; }
  [[nodiscard]] const IconImage* Icon() const { return m_icon.get(); }
  void SetIcon(std::unique_ptr<IconImage> icon) { m_icon = std::move(icon); }

  // Hears every call of a window's method that its definition bound to an
  // event, before the method runs; nobody by default (the replay tool counts).
  using MethodObserver = std::function<void(const TForm& form, const std::string& method)>;
  void SetMethodObserver(MethodObserver observer) { m_methodObserver = std::move(observer); }
  void MethodCalled(const TForm& form, const std::string& method) const {
    if (m_methodObserver) m_methodObserver(form, method);
  }

  // The desktop's assistive technology while it listens (its bridge starts
  // with the main window's showing), otherwise nullptr.
  [[nodiscard]] AccessibilityBridge* Accessibility() const { return m_accessibility; }
  // The root of the accessible tree: the application, its windows under it.
  [[nodiscard]] AccessibleNode& Accessible();
  // Runs code from outside the loop's own dispatch as a handler is run.
  void RunGuarded(const std::function<void()>& code);

  // Shows the error in a message box (stop icon, OK, the title as caption).
  void ShowException(const std::exception& error);
  // Builds each window from its definition; set by the platform's start.
  void SetFormLoader(std::function<void(TForm&)> loader) { m_formLoader = std::move(loader); }

  // The text a message box shows for an error.
  [[nodiscard]] static std::string MessageText(const std::string& what);
  // The default title from an executable's path.
  [[nodiscard]] static std::string TitleFromPath(const std::string& path);

 private:
  void BuildForm(TForm& form);
  void Dispatch(const HostEvent& event);
  void Paint();
  void StartAccessibility();
  // Runs outside code (a handler, a paint, a timer's callback): whatever it
  // throws is shown in a message box and the loop goes on.
  template <class F>
  void Guarded(F&& code);

  Host& m_host;
  HostEnvironment m_environment;
  TimerQueue m_timers;
  std::function<void(TForm&)> m_formLoader;
  MethodObserver m_methodObserver;
  std::string m_title;
  std::unique_ptr<IconImage> m_icon;
  TForm* m_mainForm = nullptr;
  std::unique_ptr<AccessibleNode> m_accessible;
  AccessibilityBridge* m_accessibility = nullptr;
  bool m_accessibilityAsked = false;
  bool m_terminated = false;
};

// The running application: one per process, nullptr when there is none.
extern TApplication* Application;

}  // namespace mp
