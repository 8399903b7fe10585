/*
 * Finds out whether a session bus can be reached and, only when none is, points the D-Bus library
 * at a dead address. The environment and the runtime directory's socket are looked at first; the X
 * selection is asked for only when both yield nothing. The outcome lives in the process
 * environment, so it counts only for connections made afterwards.
 */
#include "platform/host/session_bus.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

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
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream file(path);
    std::string id;
    // Extraction stops at whitespace, which keeps the trailing newline out of the id; a missing or
    // blank file leads on to the next path.
    if (file >> id) return id;
  }
  return "";
}

}  // namespace

bool HasSessionBus(const SessionBusFacts& facts) {
  return !facts.address.empty() || facts.userBusSocket || facts.displayHasBus;
}

std::string DisplayBusSelection() {
  const passwd* user = getpwuid(getuid());
  const std::string machine = MachineId();
  if (user == nullptr || user->pw_name == nullptr || machine.empty()) return "";
  return std::string("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name + "_" + machine;
}

void KeepSessionBusFromStarting(const std::function<bool(const std::string&)>& selectionOwned) {
  SessionBusFacts facts;
  facts.address = EnvOrEmpty("DBUS_SESSION_BUS_ADDRESS");
  const std::string runtimeDir = EnvOrEmpty("XDG_RUNTIME_DIR");
  facts.userBusSocket = !runtimeDir.empty() && IsSocket(runtimeDir + "/bus");
  if (!HasSessionBus(facts) && selectionOwned) {
    const std::string selection = DisplayBusSelection();
    facts.displayHasBus = !selection.empty() && selectionOwned(selection);
  }
  // Asked again because the selection may have answered meanwhile. Overwriting matters: a variable
  // set but empty counts as no address.
  if (!HasSessionBus(facts)) setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
}

}  // namespace mp
