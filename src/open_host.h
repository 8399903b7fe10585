// Which host the program's window opens on: X11 where DISPLAY is set (also
// when WAYLAND_DISPLAY is), Wayland through SDL where only WAYLAND_DISPLAY
// is, or the one MIXPAINT_HOST names (x11 or wayland).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/host.h"

enum class HostKind { X11, Wayland };

// The host MIXPAINT_HOST, DISPLAY and WAYLAND_DISPLAY (as given, empty for
// unset) choose; nothing, with the reason in `why`, where none can be.
std::optional<HostKind> ChooseHost(const std::string& setting, const std::string& display,
                                   const std::string& waylandDisplay, std::string& why);

// An open host and what the recorder asks of it that Host does not tell.
struct OpenedHost {
  std::unique_ptr<mp::Host> host;
  std::function<mp::FrameExtents()> frame;
  std::function<mp::TSize()> workArea;
};

// Opens the host the environment chooses; throws std::runtime_error with
// one line saying why none can be opened.
OpenedHost OpenHost(const std::string& programName, const std::string& desktopId);
