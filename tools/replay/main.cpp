// mixpaint-replay: runs the program on the headless host as a script says
// and prints what the script asks to see.
//   exit 0: the script ran to its end or to `close`
//   exit 2: a line could not be understood or carried out
//   exit 1: the program itself failed
// It also answers --help and --version; a wrong command line exits 2.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "mixpaint_version.h"
#include "tools/replay/commands.h"
#include "tools/replay/runner.h"
#include "tools/replay/script_error.h"
#include "tools/replay/script_lexer.h"

namespace {

// Standard output is flushed first, so that what the script has already printed comes before the
// error when both streams go to the same place. Returns the code it was given, so that a caller
// can report and return in one statement.
int Fail(const std::string& script, long line, const char* kind, const char* what, int code) {
  std::cout.flush();
  std::fprintf(stderr, "%s:%ld: %s: %s\n", script.c_str(), line, kind, what);
  return code;
}

// Feeds the script to one Runner line by line. ScriptError derives from std::exception and so must
// be caught first; in the other order a bad script line would exit with 1 instead of 2.
int Replay(const std::string& script, std::istream& in) {
  mp::replay::Runner runner(std::cout);
  std::string text;
  long number = 0;
  try {
    // Closed() is asked before reading, so the lines after a close are neither read nor checked
    // for errors.
    while (!runner.Closed() && std::getline(in, text)) {
      // Counts blank and comment lines too, so that the number in an error matches the line in the
      // script.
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

void PrintHelp() {
  std::cout << "Usage: mixpaint-replay [--] SCRIPT\n"
               "       mixpaint-replay --help | --version\n"
               "\n"
               "Runs mixpaint on a screen in memory, feeds it the input SCRIPT describes and\n"
               "prints what the script asks to see. SCRIPT \"-\" reads standard input.\n"
               "One command a line; '#' starts a comment. The commands:\n";
  for (const std::string_view usage : mp::replay::CommandUsages()) {
    std::cout << "  " << usage << '\n';
  }
  std::cout << "\n"
               "Exit status: 0 when the script ran to its end or to close, 2 when a line\n"
               "could not be understood or carried out (SCRIPT:LINE: error: WHAT), 1 when\n"
               "the program itself failed. See mixpaint-replay(1).\n";
}

int CommandLineError(const std::string& what) {
  std::fprintf(stderr, "mixpaint-replay: %s\nTry 'mixpaint-replay --help' for more information.\n",
               what.c_str());
  return 2;
}

}  // namespace

// Arguments are taken in order, so --help or --version takes effect where it stands unless a bad
// option came earlier. After the first "--" each argument is a script name, even one that starts
// with a dash.
int main(int argc, char** argv) {
  std::vector<std::string> scripts;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--help") {
      PrintHelp();
      // The stream turns false if a write failed, so lost help text gives exit status 1.
      return std::cout.flush() ? 0 : 1;
    } else if (options && arg == "--version") {
      std::cout << "mixpaint-replay " MIXPAINT_VERSION "\n";
      return std::cout.flush() ? 0 : 1;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return CommandLineError("unrecognized option '" + arg + "'");
    } else {
      scripts.push_back(arg);
    }
  }
  if (scripts.empty()) return CommandLineError("missing SCRIPT");
  if (scripts.size() > 1) return CommandLineError("one SCRIPT only, got also '" + scripts[1] + "'");

  const std::string& script = scripts.front();
  if (script == "-") return Replay(script, std::cin);
  // In binary mode the line ends arrive unchanged, and LexLine drops the carriage return.
  std::ifstream file(script, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "%s: error: cannot open the script\n", script.c_str());
    return 2;
  }
  return Replay(script, file);
}
