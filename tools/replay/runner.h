// Carries out a replay script's commands on the real program, running on the
// headless host: the set-up, the start, the user's input and the output.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "platform/driver/headless_driver.h"
#include "platform/host/headless/headless_host.h"
#include "platform/record/recording_host.h"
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
  // Before the start: the program's session is recorded to `out` (owned
  // from here on), as the real window records it.
  void RecordTo(std::unique_ptr<ScriptFile> out) { m_recordTo = std::move(out); }
  // The user closed the window: the program has ended.
  [[nodiscard]] bool Closed() const { return m_closed; }

 private:
  void SetUp(const Command& c);
  void Start();
  void Mouse(const Command& c);
  void Keyboard(const Command& c);
  void WindowCommand(Op op);
  void Output(const Command& c);

  TForm1& Form() const;

  std::ostream& m_out;
  HeadlessSettings m_settings;
  std::string m_fontFile;
  std::unique_ptr<HeadlessHost> m_host;
  std::unique_ptr<ScriptFile> m_recordTo;
  std::unique_ptr<RecordingHost> m_recorder;
  std::unique_ptr<TApplication> m_app;
  std::unique_ptr<HeadlessDriver> m_driver;
  bool m_closed = false;
  // How many times each of the window's bound methods has run.
  std::map<std::string, int> m_calls;
};

}  // namespace mp::replay
