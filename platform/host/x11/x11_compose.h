// Compose sequences and dead keys through xkbcommon's Compose tables: the
// keysyms of the keys pressed go in, and what they type comes out.
#pragma once

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>
#include <string_view>

namespace mp {

// The locale whose Compose table applies: the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty, else "C" (the environment's order of
// precedence for the character type).
std::string ComposeLocale(const char* lcAll, const char* lcCtype, const char* lang);
std::string ComposeLocaleOfEnvironment();

class X11Compose {
 public:
  // The table of `locale` (the user's XCOMPOSEFILE or ~/.XCompose where
  // there is one), falling back to C's; nullptr where neither loads.
  static std::unique_ptr<X11Compose> Create(xkb_context* context, const std::string& locale);
  ~X11Compose();
  X11Compose(const X11Compose&) = delete;
  X11Compose& operator=(const X11Compose&) = delete;

  enum class Step {
    Pass,       // no sequence: the key types what it types alone
    Composing,  // part of a sequence: the key types nothing yet
    Composed,   // the sequence ended: ComposedText() and ComposedSym() hold it
    Cancelled,  // the key broke the sequence: nothing is typed
  };
  Step Feed(xkb_keysym_t sym);
  [[nodiscard]] std::string ComposedText() const;
  [[nodiscard]] xkb_keysym_t ComposedSym() const;
  void Reset();

 private:
  X11Compose(xkb_compose_table* table, xkb_compose_state* state);

  xkb_compose_table* m_table = nullptr;
  xkb_compose_state* m_state = nullptr;
};

}  // namespace mp
