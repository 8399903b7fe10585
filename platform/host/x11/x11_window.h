// The program's top-level window on X11 and what it tells the window
// manager (ICCCM and EWMH): class, caption, icon, process, protocols, size
// hints, the state asked for; and what the window manager tells back: the
// frame it drew, the state it gave.
#pragma once

#include <xcb/xcb.h>

#include "platform/graphics/geometry.h"
#include "platform/host/host.h"
#include "platform/host/x11/x11_connection.h"

namespace mp {

// The events the window takes: every piece of input, in one stream.
inline constexpr std::uint32_t kWindowEvents =
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
    XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
    XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
    XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;

// A hidden window at `client` (root coordinates) with all the properties
// of `request`; `dialog` makes it a transient dialog of `owner`.
xcb_window_t CreateTopLevel(const X11Connection& connection, const TRect& client,
                            const WindowRequest& request, xcb_cursor_t cursor);
// Asks for `state` before the window is first mapped.
void SetInitialState(const X11Connection& connection, xcb_window_t window, WindowState state);
// Asks the window manager for `state` for a window already mapped.
void RequestState(const X11Connection& connection, xcb_window_t window, WindowState state);
// Asks the window manager to make the window the active one.
void RequestActivation(const X11Connection& connection, xcb_window_t window, xcb_timestamp_t time);
// Whether a window manager runs (one that follows EWMH).
bool WindowManagerRuns(const X11Connection& connection);

// _NET_FRAME_EXTENTS, all 0 when the window manager reports none.
FrameExtents ReadFrameExtents(const X11Connection& connection, xcb_window_t window);
// Maximised where _NET_WM_STATE says both ways; minimised is told by WM_STATE.
bool ReadMaximized(const X11Connection& connection, xcb_window_t window);
bool ReadIconic(const X11Connection& connection, xcb_window_t window);

}  // namespace mp
