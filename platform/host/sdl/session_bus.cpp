#include "platform/host/sdl/session_bus.h"

#include <X11/Xlib.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace mp {

namespace {

// An address of no transport the D-Bus library knows: connecting fails
// without trying anything.
constexpr const char* kNoBus = "disabled:";

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsSocket(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::string MachineId() {
  // 32 hexadecimal digits and a line's end.
  constexpr int kLongest = 64;
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) continue;
    char line[kLongest + 1] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    std::string id = read ? line : "";
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    if (!id.empty()) return id;
  }
  return "";
}

// A bus started for the X display announces itself by owning a selection
// named after the user and the machine.
bool DisplayHasBus(Display* display) {
  if (display == nullptr) return false;
  const passwd* user = getpwuid(getuid());
  const std::string machine = MachineId();
  if (user == nullptr || user->pw_name == nullptr || machine.empty()) return false;
  const std::string name =
      std::string("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name + "_" + machine;
  // Only an atom that exists already can have an owner.
  const Atom selection = XInternAtom(display, name.c_str(), True);
  return selection != None && XGetSelectionOwner(display, selection) != None;
}

}  // namespace

bool HasSessionBus(const SessionBusFacts& facts) {
  return !facts.address.empty() || facts.userBusSocket || facts.displayHasBus;
}

void KeepSessionBusFromStarting(void* x11Display) {
  SessionBusFacts facts;
  facts.address = EnvOrEmpty("DBUS_SESSION_BUS_ADDRESS");
  const std::string runtimeDir = EnvOrEmpty("XDG_RUNTIME_DIR");
  facts.userBusSocket = !runtimeDir.empty() && IsSocket(runtimeDir + "/bus");
  if (!HasSessionBus(facts)) facts.displayHasBus = DisplayHasBus(static_cast<Display*>(x11Display));
  if (!HasSessionBus(facts)) setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
}

}  // namespace mp
