/*
 * Turns a run of keysyms into composed text by driving xkbcommon's compose state. A locale is
 * picked from the environment, Create loads its table and starts a state on it, and each key then
 * goes through Feed. When Feed returns Composed, the text and keysym must be fetched before the
 * next Feed, which resets a finished sequence first.
 */
#include "platform/host/x11/x11_compose.h"

#include <array>
#include <cstdlib>

namespace mp {

std::string ComposeLocale(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* value : {lcAll, lcCtype, lang}) {
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

std::string ComposeLocaleOfEnvironment() {
  return ComposeLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

std::unique_ptr<X11Compose> X11Compose::Create(xkb_context* context, const std::string& locale) {
  xkb_compose_table* table =
      xkb_compose_table_new_from_locale(context, locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS);
  // A locale without a usable table is tried once more as C; when C itself was asked for, a second
  // try would be the same.
  if (table == nullptr && locale != "C") {
    table = xkb_compose_table_new_from_locale(context, "C", XKB_COMPOSE_COMPILE_NO_FLAGS);
  }
  if (table == nullptr) return nullptr;
  xkb_compose_state* state = xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS);
  if (state == nullptr) {
    // The object that would release the table is never built on this path, so it is released here.
    xkb_compose_table_unref(table);
    return nullptr;
  }
  return std::unique_ptr<X11Compose>(new X11Compose(table, state));
}

X11Compose::X11Compose(xkb_compose_table* table, xkb_compose_state* state)
    : m_table(table), m_state(state) {}

X11Compose::~X11Compose() {
  xkb_compose_state_unref(m_state);
  xkb_compose_table_unref(m_table);
}

X11Compose::Step X11Compose::Feed(xkb_keysym_t sym) {
  // A finished or broken sequence is forgotten before the next key, so that
  // key starts afresh.
  const xkb_compose_status before = xkb_compose_state_get_status(m_state);
  if (before == XKB_COMPOSE_COMPOSED || before == XKB_COMPOSE_CANCELLED) {
    xkb_compose_state_reset(m_state);
  }
  // Modifier keys are ignored and leave the sequence as it was.
  if (xkb_compose_state_feed(m_state, sym) == XKB_COMPOSE_FEED_IGNORED) {
    // An ignored Shift after a dead key still reports Composing; with no sequence under way it
    // reports Pass.
    return xkb_compose_state_get_status(m_state) == XKB_COMPOSE_COMPOSING ? Step::Composing
                                                                          : Step::Pass;
  }
  switch (xkb_compose_state_get_status(m_state)) {
    case XKB_COMPOSE_COMPOSING: return Step::Composing;
    case XKB_COMPOSE_COMPOSED: return Step::Composed;
    case XKB_COMPOSE_CANCELLED: return Step::Cancelled;
    case XKB_COMPOSE_NOTHING: break;
  }
  return Step::Pass;
}

std::string X11Compose::ComposedText() const {
  std::array<char, 64> buffer{};
  const int length = xkb_compose_state_get_utf8(m_state, buffer.data(), buffer.size());
  if (length <= 0) return {};
  // A longer text than the buffer is cut by xkbcommon; the length says so.
  if (static_cast<std::size_t>(length) >= buffer.size()) {
    // The length leaves out the closing NUL: 63 bytes fit the buffer, while 64 need a second call
    // with room for 65, and the resize then drops the NUL.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    xkb_compose_state_get_utf8(m_state, text.data(), text.size());
    text.resize(static_cast<std::size_t>(length));
    return text;
  }
  return {buffer.data(), static_cast<std::size_t>(length)};
}

xkb_keysym_t X11Compose::ComposedSym() const {
  return xkb_compose_state_get_one_sym(m_state);
}

void X11Compose::Reset() {
  xkb_compose_state_reset(m_state);
}

}  // namespace mp
