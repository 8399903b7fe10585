// Runs a replay script with the session recorded, as the real window records
// one, and ends with the state block and the surface it reached:
//
//     mixpaint-record-run SCRIPT RECORDING SURFACE.png
//
// Where a line of SCRIPT fails, the run ends there, as mixpaint-replay's
// does; before a `close` the end state is taken while the window still
// exists. Prints the state block, or "no surface" after it when there is none.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "platform/record/recording_host.h"
#include "tools/replay/commands.h"
#include "tools/replay/runner.h"
#include "tools/replay/script_error.h"
#include "tools/replay/script_lexer.h"

namespace {

void Carry(mp::replay::Runner& runner, const std::string& line) {
  runner.Execute(mp::replay::ParseCommand(*mp::replay::LexLine(line)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: mixpaint-record-run SCRIPT RECORDING SURFACE.png\n", stderr);
    return 2;
  }
  std::ifstream script(argv[1], std::ios::binary);
  std::unique_ptr<mp::ScriptFile> recording = mp::ScriptFile::Open(argv[2], stderr);
  if (!script || recording == nullptr) return 2;
  std::ostringstream out;
  mp::replay::Runner runner(out);
  runner.RecordTo(std::move(recording));
  std::string text;
  try {
    while (std::getline(script, text)) {
      const auto line = mp::replay::LexLine(text);
      if (!line) continue;
      const mp::replay::Command command = mp::replay::ParseCommand(*line);
      if (command.op == mp::replay::Op::Close) break;
      runner.Execute(command);
    }
  } catch (const mp::replay::ScriptError&) {
    // The script's run ends at its first failing line.
  }
  out.str("");
  try {
    Carry(runner, "dump");
    std::cout << out.str();
    Carry(runner, std::string("save surface ") + argv[3]);
  } catch (const mp::replay::ScriptError&) {
    std::cout << "no surface\n";
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mixpaint-record-run: %s\n", error.what());
    return 1;
  }
  if (text.rfind("close", 0) == 0) Carry(runner, "close");
  return 0;
}
