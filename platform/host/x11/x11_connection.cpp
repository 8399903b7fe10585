/*
 * Opens the link to the X server, finds the screen and interns the atoms, then serves requests for
 * single atoms and properties. The constructor stores the names for messages first, then connects,
 * picks the screen and calls InternAll, throwing if the display or screen is not to be had. Later,
 * a missing reply or failed flush goes through EndIfLost, which returns if the connection still
 * stands, so callers handle an empty result too. The two names are kept process-wide, so a second
 * connection would replace them.
 */
#include "platform/host/x11/x11_connection.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace mp {

namespace {

// Set once, at the connection's opening: what the line on a lost display says.
std::string& ProgramName() {
  static std::string name;
  return name;
}
std::string& DisplayName() {
  static std::string name;
  return name;
}

// xcb allocates replies with malloc, so they are released with free, not delete.
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

}  // namespace

X11Connection::X11Connection(const std::string& programName, const std::string& displayName) {
  ProgramName() = programName;
  const char* env = std::getenv("DISPLAY");
  // Kept before connecting, as the errors below quote it: an empty argument with DISPLAY set to
  // ":1" gives ":1", and with neither it is empty.
  DisplayName() = !displayName.empty() ? displayName : (env != nullptr ? env : "");
  m_connection = xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), &m_screenNumber);
  if (xcb_connection_has_error(m_connection) != 0) {
    // xcb_connect returns an object even when it fails, and the destructor does not run after a
    // throw from here, so it is released first.
    xcb_disconnect(m_connection);
    m_connection = nullptr;
    throw std::runtime_error("cannot open the display \"" + DisplayName() + "\"");
  }
  // A request written to a server that has just gone (a present during a
  // drag) would otherwise end the process by SIGPIPE before any read finds
  // the connection lost; the failed write now reports the loss itself.
  std::signal(SIGPIPE, SIG_IGN);
  const xcb_setup_t* setup = xcb_get_setup(m_connection);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
  // With screen number 1 and two screens, one step leaves rem at 1; with a single screen rem falls
  // to 0 and the check below throws.
  for (int i = 0; i < m_screenNumber && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem == 0 || it.data == nullptr) {
    xcb_disconnect(m_connection);
    m_connection = nullptr;
    throw std::runtime_error("the display \"" + DisplayName() + "\" has no such screen");
  }
  m_screen = it.data;
  InternAll();
}

X11Connection::~X11Connection() {
  if (m_connection != nullptr) xcb_disconnect(m_connection);
}

void X11Connection::EndIfLost() const {
  // A null reply can also come from an error on one request; the connection is then still good and
  // the process goes on.
  if (xcb_connection_has_error(m_connection) == 0) return;
  // Nothing is left to clean up on a server that is gone, and exit handlers
  // that spoke to it would fail again: the process ends without them.
  std::fprintf(stderr, "%s: the connection to the display \"%s\" was lost\n", ProgramName().c_str(),
               DisplayName().c_str());
  std::_Exit(1);
}

void X11Connection::Flush() const {
  if (xcb_flush(m_connection) <= 0) EndIfLost();
}

xcb_atom_t X11Connection::Intern(const std::string& name, bool onlyIfExists) const {
  const auto cookie = xcb_intern_atom(m_connection, onlyIfExists ? 1 : 0,
                                      static_cast<std::uint16_t>(name.size()), name.data());
  const auto reply = Owned(xcb_intern_atom_reply(m_connection, cookie, nullptr));
  if (reply == nullptr) {
    EndIfLost();
    // None also comes back in a good reply when onlyIfExists is set and no such atom exists, so
    // the result alone does not tell the two apart.
    return XCB_NONE;
  }
  return reply->atom;
}

void X11Connection::InternAll() {
  const std::pair<xcb_atom_t*, const char*> names[] = {
      {&m_atoms.wmProtocols, "WM_PROTOCOLS"},
      {&m_atoms.wmDeleteWindow, "WM_DELETE_WINDOW"},
      {&m_atoms.wmState, "WM_STATE"},
      {&m_atoms.wmChangeState, "WM_CHANGE_STATE"},
      {&m_atoms.wmClientMachine, "WM_CLIENT_MACHINE"},
      {&m_atoms.utf8String, "UTF8_STRING"},
      {&m_atoms.netWmName, "_NET_WM_NAME"},
      {&m_atoms.netWmIconName, "_NET_WM_ICON_NAME"},
      {&m_atoms.netWmIcon, "_NET_WM_ICON"},
      {&m_atoms.netWmPid, "_NET_WM_PID"},
      {&m_atoms.netWmPing, "_NET_WM_PING"},
      {&m_atoms.netWmState, "_NET_WM_STATE"},
      {&m_atoms.netWmStateMaxVert, "_NET_WM_STATE_MAXIMIZED_VERT"},
      {&m_atoms.netWmStateMaxHorz, "_NET_WM_STATE_MAXIMIZED_HORZ"},
      {&m_atoms.netWmStateHidden, "_NET_WM_STATE_HIDDEN"},
      {&m_atoms.netWmWindowType, "_NET_WM_WINDOW_TYPE"},
      {&m_atoms.netWmWindowTypeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
      {&m_atoms.netWmWindowTypeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
      {&m_atoms.netFrameExtents, "_NET_FRAME_EXTENTS"},
      {&m_atoms.netWorkArea, "_NET_WORKAREA"},
      {&m_atoms.netActiveWindow, "_NET_ACTIVE_WINDOW"},
      {&m_atoms.netSupportingWmCheck, "_NET_SUPPORTING_WM_CHECK"},
      {&m_atoms.clipboard, "CLIPBOARD"},
      {&m_atoms.targets, "TARGETS"},
      {&m_atoms.incr, "INCR"},
      {&m_atoms.text, "TEXT"},
      {&m_atoms.selectionProperty, "MIXPAINT_SELECTION"},
  };
  // All requests first, then all replies: one round trip for the lot.
  std::vector<xcb_intern_atom_cookie_t> cookies;
  cookies.reserve(std::size(names));
  for (const auto& [atom, name] : names) {
    cookies.push_back(
        xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
  }
  // Replies are matched to names by index, so the cookies must keep that order; a request that
  // failed leaves its atom at None.
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    const auto reply = Owned(xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
    if (reply == nullptr) {
      EndIfLost();
      continue;
    }
    *names[i].first = reply->atom;
  }
}

X11Connection::Property X11Connection::GetProperty(xcb_window_t window, xcb_atom_t property,
                                                   std::uint32_t maxBytes) const {
  Property result;
  // The length is asked in units of 4 bytes: WorkArea's 16 become 4. The 0 before the window
  // leaves the property in place after reading.
  const auto cookie = xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY,
                                       0, maxBytes / 4);
  const auto reply = Owned(xcb_get_property_reply(m_connection, cookie, nullptr));
  if (reply == nullptr) {
    EndIfLost();
    return result;
  }
  result.type = reply->type;
  result.format = reply->format;
  const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
  const int length = xcb_get_property_value_length(reply.get());
  // An unset property comes as a reply of type None and length 0, so bytes stays empty.
  if (data != nullptr && length > 0) result.bytes.assign(data, static_cast<std::size_t>(length));
  return result;
}

}  // namespace mp
