// The scripted desktop that tests and mixpaint-replay drive an application
// with, on the headless host: a user's input and window commands, with the
// rules a real desktop applies to them, and a clock that moves only when told.
//
// The rules, kept here and nowhere else:
// - the pointer reaches the window only inside its client area, or anywhere
//   while a press holds the capture; a minimised window gets none of it;
// - a press into an inactive window activates it first; the wheel reaches it
//   without activating it;
// - keys and typed text reach the window only while it is active; the
//   modifier keys held go with every event;
// - minimising deactivates the window; restoring it from there activates it
//   again, in the state it had (maximised or normal);
// - resizing a maximised window makes it normal.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/host/headless/headless_host.h"
#include "platform/ui/application.h"

namespace mp {

class HeadlessDriver {
 public:
  HeadlessDriver(HeadlessHost& host, TApplication& app) : m_host(host), m_app(app) {}

  // The window has been shown: it is active unless it was shown minimised.
  void Shown();

  // --- the mouse
  void MoveTo(int x, int y);
  void Press(TMouseButton button);
  void Release(TMouseButton button);
  void Click(TMouseButton button, int x, int y);
  // The wheel turns by whole notches where the pointer is (dy > 0 away from
  // the user, dx > 0 to the right); it reaches an inactive window too.
  void Wheel(int dx, int dy);

  // --- the keyboard
  // A key press with the modifiers `mods` held for it on top of those held
  // down; a modifier key stays held until its KeyUp. A key that types a
  // character on a US keyboard also delivers it. `repeat`: an auto-repeat.
  void KeyDown(Key key, unsigned mods = 0, bool repeat = false);
  void KeyUp(Key key, unsigned mods = 0);
  // Down and up; a key already held down repeats on this press.
  void KeyTap(Key key, unsigned mods = 0);
  [[nodiscard]] bool IsDown(Key key) const;
  void Type(const std::string& utf8);

  // --- the window, as the user changes it
  void Resize(int outerWidth, int outerHeight);
  void Maximize();
  void Minimize();
  void Restore();
  void Activate();
  void Deactivate();
  void Close();

  // Moves the clock on, running every timer that falls due, in order, at its time.
  void Wait(std::int64_t ms);
  // Delivers what is queued and paints.
  void Pump() { m_app.ProcessMessages(); }

  [[nodiscard]] bool Active() const { return m_active; }

 private:
  [[nodiscard]] bool Reaches(TPoint p) const;
  // The pointer's place as the window last heard of it, brought up to date:
  // a desktop moves the pointer before a press at a new place. (Whether a
  // move goes anywhere is the window's rule, TForm::HandleMouseMove.)
  void SyncPointer();
  void ChangeState(WindowState state);
  void PostActivation(bool active);
  void Post(HostEvent e, unsigned mods);
  void PostMouse(HostEvent::Type type, TMouseButton button);

  HeadlessHost& m_host;
  TApplication& m_app;
  TPoint m_pointer;         // where the user's pointer is
  TPoint m_windowPointer;   // where the window last heard it was
  unsigned m_heldMods = 0;  // modifier keys held down
  std::set<Key> m_keysDown;
  bool m_active = true;
  bool m_minimized = false;
  WindowState m_unminimized = WindowState::Normal;  // what restoring returns to
};

}  // namespace mp
