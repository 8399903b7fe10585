// mixpaint: a small paint program. Starts the window and runs the loop.
#include <cstdio>
#include <exception>
#include <memory>

#include "platform/host/sdl/sdl_host.h"
#include "src/program.h"

int main(int /*argc*/, char** argv) {
  std::unique_ptr<mp::SdlHost> host;
  try {
    host = mp::SdlHost::Open();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mixpaint: %s\n", error.what());
    return 1;
  }
  try {
    auto app = StartProgram(*host, argv[0]);
    app->Run();
  } catch (const std::exception& error) {
    // The window could not be built: say why and stop.
    host->MessageBox(mp::TApplication::TitleFromPath(argv[0]),
                     mp::TApplication::MessageText(error.what()));
    std::fprintf(stderr, "mixpaint: %s\n", error.what());
    return 1;
  }
  return 0;
}
