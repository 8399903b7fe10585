/*
 * Builds the top-level window and exchanges properties and messages with the window manager,
 * keeping no state between calls. CreateTopLevel writes the window's properties and leaves it
 * unmapped; SetInitialState can then add the state wanted. Once the window is mapped, RequestState
 * and RequestActivation ask through client messages to the root window instead. The reading
 * functions fetch their property anew on each call and pass it through Longs, whose empty list for
 * an unusable value becomes a plain default: no frame, not maximised, not iconic.
 */
#include "platform/host/x11/x11_window.h"

#include <unistd.h>
#include <xcb/xcb_icccm.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace mp {

namespace {

constexpr std::uint8_t kBytes = 8;
constexpr std::uint8_t kLongs = 32;
constexpr std::uint32_t kNetWmStateAdd = 1;
constexpr std::uint32_t kSourceApplication = 1;  // EWMH: the request comes from the program

void SetText(const X11Connection& connection, xcb_window_t window, xcb_atom_t property,
             xcb_atom_t type, const std::string& text) {
  xcb_change_property(connection.Get(), XCB_PROP_MODE_REPLACE, window, property, type, kBytes,
                      static_cast<std::uint32_t>(text.size()), text.data());
}

void SetLongs(const X11Connection& connection, xcb_window_t window, xcb_atom_t property,
              xcb_atom_t type, const std::vector<std::uint32_t>& values) {
  xcb_change_property(connection.Get(), XCB_PROP_MODE_REPLACE, window, property, type, kLongs,
                      static_cast<std::uint32_t>(values.size()), values.data());
}

// The message goes to the root window, where the window manager listens with the substructure
// masks, while its window field names the window meant. `data` must be five values, as many as
// data32 holds, since the copy takes 20 bytes.
void SendToRoot(const X11Connection& connection, xcb_window_t window, xcb_atom_t type,
                const std::array<std::uint32_t, 5>& data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = kLongs;
  message.window = window;
  message.type = type;
  std::memcpy(message.data.data32, data.data(), sizeof(message.data.data32));
  xcb_send_event(connection.Get(), 0, connection.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
}

// Gives an empty list unless the property holds 32-bit values, so callers need only check the
// size. Bytes past the last whole value are dropped: 10 bytes give 2 values.
std::vector<std::uint32_t> Longs(const X11Connection::Property& p) {
  std::vector<std::uint32_t> values;
  if (p.format != kLongs || p.bytes.size() < 4) return values;
  values.resize(p.bytes.size() / 4);
  std::memcpy(values.data(), p.bytes.data(), values.size() * 4);
  return values;
}

}  // namespace

xcb_window_t CreateTopLevel(const X11Connection& connection, const TRect& client,
                            const WindowRequest& request, xcb_cursor_t cursor) {
  xcb_connection_t* c = connection.Get();
  const X11Atoms& atoms = connection.Atoms();
  const xcb_window_t window = xcb_generate_id(c);
  // No background: the frame covers every pixel, and X clearing first would flicker.
  const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, XCB_GRAVITY_NORTH_WEST, kWindowEvents,
                                  cursor};
  // X reads the values in the order of the mask's bits, lowest first, not in the order the flags
  // are written, so a new attribute must go into the array at its bit's place. North-west bit
  // gravity keeps the old pixels at the top left when the window is resized.
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, connection.Root(),
                    static_cast<std::int16_t>(client.Left), static_cast<std::int16_t>(client.Top),
                    static_cast<std::uint16_t>(client.Width()),
                    static_cast<std::uint16_t>(client.Height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    connection.Screen().root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY |
                        XCB_CW_EVENT_MASK | XCB_CW_CURSOR,
                    values);
  // WM_CLASS: instance and class, both the application's title.
  const std::string klass = request.windowClass + '\0' + request.windowClass + '\0';
  // The length counts both embedded zeros, which end the two names: for "ab" it is 6 bytes.
  xcb_icccm_set_wm_class(c, window, static_cast<std::uint32_t>(klass.size()), klass.data());
  SetText(connection, window, XCB_ATOM_WM_NAME, atoms.utf8String, request.caption);
  SetText(connection, window, atoms.netWmName, atoms.utf8String, request.caption);
  SetText(connection, window, XCB_ATOM_WM_ICON_NAME, atoms.utf8String, request.caption);
  SetText(connection, window, atoms.netWmIconName, atoms.utf8String, request.caption);
  // The process, with the machine it runs on, which makes its number mean something.
  std::array<char, 256> host{};
  // One byte less than the array is offered, so the name stays zero-terminated even when it is cut
  // short. If the call fails, the property is left unset.
  if (gethostname(host.data(), host.size() - 1) == 0) {
    SetText(connection, window, atoms.wmClientMachine, XCB_ATOM_STRING, host.data());
  }
  SetLongs(connection, window, atoms.netWmPid, XCB_ATOM_CARDINAL,
           {static_cast<std::uint32_t>(getpid())});
  xcb_atom_t protocols[] = {atoms.wmDeleteWindow, atoms.netWmPing};
  xcb_icccm_set_wm_protocols(c, window, atoms.wmProtocols, 2, protocols);
  SetLongs(connection, window, atoms.netWmWindowType, XCB_ATOM_ATOM, {atoms.netWmWindowTypeNormal});
  // The place asked for is the client's own (static gravity), frame or not.
  xcb_size_hints_t size{};
  // The 1 marks the position as the user's choice, which window managers tend to respect more than
  // a program's.
  xcb_icccm_size_hints_set_position(&size, 1, client.Left, client.Top);
  xcb_icccm_size_hints_set_size(&size, 1, client.Width(), client.Height());
  xcb_icccm_size_hints_set_win_gravity(&size, XCB_GRAVITY_STATIC);
  xcb_icccm_set_wm_normal_hints(c, window, &size);
  xcb_icccm_wm_hints_t hints{};
  xcb_icccm_wm_hints_set_input(&hints, 1);
  xcb_icccm_wm_hints_set_normal(&hints);
  xcb_icccm_set_wm_hints(c, window, &hints);
  const IconImage* icon = request.icon;
  // An icon with no size or too few pixels is left out, which keeps the copy below within argb;
  // surplus pixels are ignored. The property is width, height, then the pixels, so 16 × 16 makes
  // 258 values.
  if (icon != nullptr && icon->width > 0 && icon->height > 0 &&
      icon->argb.size() >=
          static_cast<std::size_t>(icon->width) * static_cast<std::size_t>(icon->height)) {
    std::vector<std::uint32_t> data{static_cast<std::uint32_t>(icon->width),
                                    static_cast<std::uint32_t>(icon->height)};
    data.insert(data.end(), icon->argb.begin(),
                icon->argb.begin() + static_cast<std::ptrdiff_t>(icon->width) * icon->height);
    SetLongs(connection, window, atoms.netWmIcon, XCB_ATOM_CARDINAL, data);
  }
  return window;
}

void SetInitialState(const X11Connection& connection, xcb_window_t window, WindowState state) {
  const X11Atoms& atoms = connection.Atoms();
  // Writing the property directly works only before mapping; afterwards the window manager owns
  // it, and RequestState must be used. Normal needs nothing written.
  if (state == WindowState::Maximized) {
    SetLongs(connection, window, atoms.netWmState, XCB_ATOM_ATOM,
             {atoms.netWmStateMaxVert, atoms.netWmStateMaxHorz});
  } else if (state == WindowState::Minimized) {
    // This replaces the whole of WM_HINTS that CreateTopLevel wrote, so the input hint has to be
    // set again with the iconic state.
    xcb_icccm_wm_hints_t hints{};
    xcb_icccm_wm_hints_set_input(&hints, 1);
    xcb_icccm_wm_hints_set_iconic(&hints);
    xcb_icccm_set_wm_hints(connection.Get(), window, &hints);
  }
}

void RequestState(const X11Connection& connection, xcb_window_t window, WindowState state) {
  const X11Atoms& atoms = connection.Atoms();
  if (state == WindowState::Maximized) {
    // One message can carry two state atoms, so both directions are asked for together.
    SendToRoot(
        connection, window, atoms.netWmState,
        {kNetWmStateAdd, atoms.netWmStateMaxVert, atoms.netWmStateMaxHorz, kSourceApplication, 0});
  } else if (state == WindowState::Minimized) {
    SendToRoot(connection, window, atoms.wmChangeState, {XCB_ICCCM_WM_STATE_ICONIC, 0, 0, 0, 0});
  }
}

// `time` should be that of the user's input behind the request: window managers may compare it
// with later activity and refuse a stale one.
void RequestActivation(const X11Connection& connection, xcb_window_t window, xcb_timestamp_t time) {
  SendToRoot(connection, window, connection.Atoms().netActiveWindow,
             {kSourceApplication, time, XCB_NONE, 0, 0});
}

bool WindowManagerRuns(const X11Connection& connection) {
  const X11Connection::Property check =
      connection.GetProperty(connection.Root(), connection.Atoms().netSupportingWmCheck, 4);
  return check.type == XCB_ATOM_WINDOW && !Longs(check).empty() && Longs(check)[0] != 0;
}

FrameExtents ReadFrameExtents(const X11Connection& connection, xcb_window_t window) {
  const std::vector<std::uint32_t> v =
      Longs(connection.GetProperty(window, connection.Atoms().netFrameExtents, 16));
  if (v.size() < 4) return {};
  // Caps each side at 65536 before the conversion, so that a huge value such as 4294967295 cannot
  // turn into a negative int. The sides are then reordered: 1, 2, 30, 4 in the property is
  // returned as 1, 30, 2, 4.
  const auto side = [](std::uint32_t x) {
    return static_cast<int>(std::min<std::uint32_t>(x, 1U << 16U));
  };
  // The property's order: left, right, top, bottom.
  return {side(v[0]), side(v[2]), side(v[1]), side(v[3])};
}

// The atoms may come in any order among other states, so the whole list is scanned. A window
// maximised in one direction only counts as not maximised.
bool ReadMaximized(const X11Connection& connection, xcb_window_t window) {
  const X11Atoms& atoms = connection.Atoms();
  bool vert = false;
  bool horz = false;
  for (const std::uint32_t atom : Longs(connection.GetProperty(window, atoms.netWmState, 256))) {
    vert = vert || atom == atoms.netWmStateMaxVert;
    horz = horz || atom == atoms.netWmStateMaxHorz;
  }
  return vert && horz;
}

// Only the first value is the state. A window without the property, such as one not yet managed,
// reads as not iconic.
bool ReadIconic(const X11Connection& connection, xcb_window_t window) {
  const std::vector<std::uint32_t> v =
      Longs(connection.GetProperty(window, connection.Atoms().wmState, 8));
  return !v.empty() && v[0] == XCB_ICCCM_WM_STATE_ICONIC;
}

}  // namespace mp
