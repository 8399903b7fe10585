// mixpaint-replay: runs the program on the headless host as a script says
// and prints what the script asks to see.
//   exit 0: the script ran to its end or to `close`
//   exit 2: a line could not be understood or carried out
//   exit 1: the program itself failed
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/replay/commands.h"
#include "tools/replay/runner.h"
#include "tools/replay/script_error.h"
#include "tools/replay/script_lexer.h"

namespace {

int Fail(const std::string& script, long line, const char* kind, const char* what, int code) {
  std::cout.flush();
  std::fprintf(stderr, "%s:%ld: %s: %s\n", script.c_str(), line, kind, what);
  return code;
}

int Replay(const std::string& script, std::istream& in) {
  mp::replay::Runner runner(std::cout);
  std::string text;
  long number = 0;
  try {
    while (!runner.Closed() && std::getline(in, text)) {
      ++number;
      const auto line = mp::replay::LexLine(text);
      if (!line) continue;
      runner.Execute(mp::replay::ParseCommand(*line));
    }
  } catch (const mp::replay::ScriptError& error) {
    return Fail(script, number, "error", error.what(), 2);
  } catch (const std::exception& error) {
    return Fail(script, number, "program failure", error.what(), 1);
  }
  std::cout.flush();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mixpaint-replay SCRIPT   (SCRIPT \"-\" reads standard input)\n");
    return 2;
  }
  const std::string script = argv[1];
  if (script == "-") return Replay(script, std::cin);
  std::ifstream file(script, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "%s: error: cannot open the script\n", script.c_str());
    return 2;
  }
  return Replay(script, file);
}
