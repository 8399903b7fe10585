// mixpaint: a small paint program. Starts the window and runs the loop.
#include <cstdio>
#include <exception>
#include <memory>
#include <span>

#include "platform/host/sdl/sdl_host.h"
#include "src/command_line.h"
#include "src/program.h"

namespace {
// What begins every line the program says on standard error.
constexpr const char* kProgramName = "mixpaint";
}  // namespace

int main(int argc, char** argv) {
  // A program may be started with no arguments at all, not even its name.
  const char* const path = argc > 0 ? argv[0] : kProgramName;
  const std::span<const char* const> args(argv + (argc > 0 ? 1 : 0),
                                          argc > 1 ? static_cast<std::size_t>(argc - 1) : 0U);
  if (const auto status = AnswerCommandLine(args, stdout, stderr)) {
    return std::fflush(stdout) == 0 ? *status : 1;
  }
  std::unique_ptr<mp::SdlHost> host;
  try {
    host = mp::SdlHost::Open(kProgramName, MIXPAINT_DESKTOP_ID);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, error.what());
    return 1;
  }
  try {
    auto app = StartProgram(*host, path);
    app->Run();
  } catch (const std::exception& error) {
    // The window could not be built: say why and stop.
    host->MessageBox(mp::TApplication::TitleFromPath(path),
                     mp::TApplication::MessageText(error.what()));
    std::fprintf(stderr, "%s: %s\n", kProgramName, error.what());
    return 1;
  }
  return 0;
}
