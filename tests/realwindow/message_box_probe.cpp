// The X11 host's message box on its own: opens the host and a window, shows
// the box with the caption and text given, and says "closed" once the box
// is closed. Used by test_x11_host.py.
#include <cstdio>
#include <exception>

#include "platform/host/x11/x11_host.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: message_box_probe CAPTION TEXT\n", stderr);
    return 2;
  }
  try {
    const auto host = mp::X11Host::Open("message_box_probe");
    mp::WindowRequest request;
    request.windowClass = "message_box_probe";
    request.caption = "probe";
    request.outer = {0, 0, 320, 240};
    host->CreateWindow(request);
    host->ShowWindow(mp::WindowState::Normal, false);
    host->MessageBox(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "message_box_probe: %s\n", error.what());
    return 1;
  }
  std::puts("closed");
  return 0;
}
