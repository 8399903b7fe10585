/*
 * Turns three environment variables into an open window host. OpenHost reads them and ChooseHost
 * decides from its arguments alone. The result pairs the owned host with callbacks that need its
 * concrete type.
 */
#include "src/open_host.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/host/sdl/sdl_host.h"
#include "platform/host/x11/x11_host.h"

namespace {

// An unset variable and one set to nothing both come back empty, so ChooseHost treats them alike.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::optional<HostKind> ChooseHost(const std::string& setting, const std::string& display,
                                   const std::string& waylandDisplay, std::string& why) {
  if (setting == "x11") return HostKind::X11;
  if (setting == "wayland") return HostKind::Wayland;
  // The match is exact: "X11" ends here with an error, even when a display is set.
  if (!setting.empty()) {
    why = "MIXPAINT_HOST is \"" + setting + "\"; it names x11 or wayland";
    return std::nullopt;
  }
  if (!display.empty()) return HostKind::X11;
  if (!waylandDisplay.empty()) return HostKind::Wayland;
  why = "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return std::nullopt;
}

OpenedHost OpenHost(const std::string& programName, const std::string& desktopId) {
  std::string why;
  const std::optional<HostKind> kind =
      ChooseHost(Env("MIXPAINT_HOST"), Env("DISPLAY"), Env("WAYLAND_DISPLAY"), why);
  if (!kind) throw std::runtime_error(why);
  OpenedHost opened;
  if (*kind == HostKind::X11) {
    std::unique_ptr<mp::X11Host> host = mp::X11Host::Open(programName);
    // Taken before the move below empties `host`. The callbacks keep this plain pointer, so they
    // must not be called once `opened.host` is destroyed.
    mp::X11Host* real = host.get();
    opened.frame = [real] { return real->Frame(); };
    opened.workArea = [real] { return real->WorkArea(); };
    opened.host = std::move(host);
  } else {
    std::unique_ptr<mp::SdlHost> host = mp::SdlHost::Open(programName, desktopId);
    mp::SdlHost* real = host.get();
    opened.frame = [real] { return real->Frame(); };
    opened.workArea = [real] { return real->WorkArea(); };
    opened.host = std::move(host);
  }
  return opened;
}
