// Carries out a replay script's commands on the real program, running on the
// headless host: the set-up, the start, the user's input and the output.
#pragma once

#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "platform/host/headless/headless_driver.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/application.h"
#include "tools/replay/commands.h"

class TForm1;

namespace mp::replay {

class Runner {
 public:
  explicit Runner(std::ostream& out);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Throws ScriptError when the command cannot be carried out and
  // ProgramFailure when the program itself fails.
  void Execute(const Command& command);
  // The user closed the window: the program has ended.
  [[nodiscard]] bool Closed() const { return m_closed; }

 private:
  void SetUp(const Command& c);
  void Start();
  void Mouse(const Command& c);
  void Keyboard(const Command& c);
  void WindowCommand(Op op);
  void Output(const Command& c);

  // Pointer input reaches the window only where a real screen would pass it.
  [[nodiscard]] bool Reaches(TPoint p) const;
  void MoveTo(TPoint p);
  void Press(TMouseButton button);
  void Release(TMouseButton button);
  void KeyPress(const KeyCombo& combo, bool repeat);
  void KeyRelease(Key key, unsigned mods);
  [[nodiscard]] bool IsDown(Key key) const;

  TForm1& Form() const;

  std::ostream& m_out;
  HeadlessSettings m_settings;
  std::string m_fontFile;
  std::unique_ptr<HeadlessHost> m_host;
  std::unique_ptr<TApplication> m_app;
  std::unique_ptr<HeadlessDriver> m_driver;
  bool m_closed = false;

  // What the user does, as the desktop sees it.
  TPoint m_pointer;
  unsigned m_heldMods = 0;   // modifier keys held by keydown
  std::set<Key> m_keysDown;  // other keys held by keydown
  bool m_active = false;     // the window has the keyboard
  bool m_minimized = false;
  WindowState m_unminimized = WindowState::Normal;  // what restore returns to
};

}  // namespace mp::replay
