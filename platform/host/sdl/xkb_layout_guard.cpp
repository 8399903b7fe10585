#include "platform/host/sdl/xkb_layout_guard.h"

#include <dlfcn.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr const char* kGuarded = "xkb_keymap_key_get_syms_by_level";

using GetSymsByLevel = int (*)(xkb_keymap*, xkb_keycode_t, xkb_layout_index_t, xkb_level_index_t,
                               const xkb_keysym_t**);

// libxkbcommon's own definition, the next one after the executable's.
GetSymsByLevel Library() {
  static const GetSymsByLevel library = [] {
    GetSymsByLevel found = nullptr;
    void* symbol = dlsym(RTLD_NEXT, kGuarded);
    static_assert(sizeof(found) == sizeof(symbol));
    std::memcpy(&found, &symbol, sizeof(found));
    return found;
  }();
  return library;
}

}  // namespace

extern "C" int xkb_keymap_key_get_syms_by_level(xkb_keymap* keymap, xkb_keycode_t key,
                                                xkb_layout_index_t layout, xkb_level_index_t level,
                                                const xkb_keysym_t** symsOut) {
  const GetSymsByLevel library = Library();
  // No keymap: SDL keeps none after one that failed to compile.
  if (library == nullptr || keymap == nullptr) {
    if (symsOut != nullptr) *symsOut = nullptr;
    return 0;
  }
  // An index that libxkbcommon would take as negative, XKB_LAYOUT_INVALID
  // among them; indices past a key's layouts below it the library wraps
  // itself, by the key's own rule.
  if (layout > static_cast<xkb_layout_index_t>(std::numeric_limits<std::int32_t>::max())) {
    layout = 0;
  }
  return library(keymap, key, layout, level, symsOut);
}

namespace mp {

bool XkbLayoutGuardInPlace() {
  void* reached = dlsym(RTLD_DEFAULT, kGuarded);
  const GetSymsByLevel guard = &xkb_keymap_key_get_syms_by_level;
  void* ours = nullptr;
  std::memcpy(&ours, &guard, sizeof(ours));
  return reached != nullptr && reached == ours && Library() != nullptr;
}

}  // namespace mp
