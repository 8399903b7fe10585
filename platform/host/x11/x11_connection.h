// The program's one connection to the X server: opened once, its atoms
// interned in one round trip, and a lost server ending the process with one
// line. Every part of the X11 host speaks through it.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

namespace mp {

// The atoms the host uses, interned together at the start.
struct X11Atoms {
  xcb_atom_t wmProtocols = XCB_NONE;
  xcb_atom_t wmDeleteWindow = XCB_NONE;
  xcb_atom_t wmState = XCB_NONE;
  xcb_atom_t wmChangeState = XCB_NONE;
  xcb_atom_t wmClientMachine = XCB_NONE;
  xcb_atom_t utf8String = XCB_NONE;
  xcb_atom_t netWmName = XCB_NONE;
  xcb_atom_t netWmIconName = XCB_NONE;
  xcb_atom_t netWmIcon = XCB_NONE;
  xcb_atom_t netWmPid = XCB_NONE;
  xcb_atom_t netWmPing = XCB_NONE;
  xcb_atom_t netWmState = XCB_NONE;
  xcb_atom_t netWmStateMaxVert = XCB_NONE;
  xcb_atom_t netWmStateMaxHorz = XCB_NONE;
  xcb_atom_t netWmStateHidden = XCB_NONE;
  xcb_atom_t netWmWindowType = XCB_NONE;
  xcb_atom_t netWmWindowTypeNormal = XCB_NONE;
  xcb_atom_t netWmWindowTypeDialog = XCB_NONE;
  xcb_atom_t netFrameExtents = XCB_NONE;
  xcb_atom_t netWorkArea = XCB_NONE;
  xcb_atom_t netActiveWindow = XCB_NONE;
  xcb_atom_t netSupportingWmCheck = XCB_NONE;
  xcb_atom_t clipboard = XCB_NONE;
  xcb_atom_t targets = XCB_NONE;
  xcb_atom_t incr = XCB_NONE;
  xcb_atom_t text = XCB_NONE;
  xcb_atom_t selectionProperty = XCB_NONE;  // where owners put the text for us
};

class X11Connection {
 public:
  // Connects to `displayName` (DISPLAY when empty); throws
  // std::runtime_error with one line naming the display when it cannot.
  // From here on a lost connection ends the process with status 1 and
  // `PROGRAM: the connection to the display "NAME" was lost`.
  X11Connection(const std::string& programName, const std::string& displayName);
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  [[nodiscard]] xcb_connection_t* Get() const { return m_connection; }
  [[nodiscard]] const xcb_screen_t& Screen() const { return *m_screen; }
  [[nodiscard]] int ScreenNumber() const { return m_screenNumber; }
  [[nodiscard]] xcb_window_t Root() const { return m_screen->root; }
  [[nodiscard]] const X11Atoms& Atoms() const { return m_atoms; }
  [[nodiscard]] int FileDescriptor() const { return xcb_get_file_descriptor(m_connection); }

  // Ends the process with the one line when the server has gone; call it
  // wherever a reply did not come.
  void EndIfLost() const;
  // Sends what is buffered; a server gone meanwhile ends the process.
  void Flush() const;
  // An atom by name, interned now (one round trip).
  [[nodiscard]] xcb_atom_t Intern(const std::string& name, bool onlyIfExists = false) const;
  // A property of `window` whole: its type, format and bytes; type None
  // when it is not set.
  struct Property {
    xcb_atom_t type = XCB_NONE;
    std::uint8_t format = 0;
    std::string bytes;
  };
  [[nodiscard]] Property GetProperty(xcb_window_t window, xcb_atom_t property,
                                     std::uint32_t maxBytes = 1U << 20U) const;

 private:
  void InternAll();

  xcb_connection_t* m_connection = nullptr;
  const xcb_screen_t* m_screen = nullptr;
  int m_screenNumber = 0;
  X11Atoms m_atoms;
};

}  // namespace mp
