// A window of the X11 host's keyboard and input method alone, for the
// tests that type into it under a real X server: one line on standard
// output per key and per committed text.
//   ready keyboard=1 input-method=0|1
//   press <key code> mods=<KeyMod bits> repeat=0|1 text=<UTF-8>
//   release <key code> mods=<KeyMod bits>
//   commit <UTF-8>
//   input-context            (once the input method has made one)
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/host/input.h"
#include "platform/host/x11/x11_input_method.h"
#include "platform/host/x11/x11_keyboard.h"

namespace {

using mp::X11InputMethod;
using mp::X11Keyboard;

void Print(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void PrintKey(const char* what, const X11Keyboard::Keystroke& k, bool press) {
  std::string line = std::string(what) + " " + std::to_string(mp::KeyCode(k.key)) +
                     " mods=" + std::to_string(k.mods);
  if (press) line += " repeat=" + std::string(k.repeat ? "1" : "0") + " text=" + k.text;
  Print(line);
}

xcb_window_t OpenWindow(xcb_connection_t* connection, xcb_screen_t* screen) {
  const xcb_window_t window = xcb_generate_id(connection);
  const std::uint32_t values[] = {
      screen->white_pixel,
      XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE |
          XCB_EVENT_MASK_STRUCTURE_NOTIFY,
  };
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 200, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  const char title[] = "x11 input probe";
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                      8, sizeof title - 1, title);
  xcb_map_window(connection, window);
  return window;
}

}  // namespace

int main() {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection) != 0) {
    std::fputs("x11_input_probe: cannot open the display\n", stderr);
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_window_t window = OpenWindow(connection, screens.data);

  std::unique_ptr<X11Keyboard> keyboard = X11Keyboard::Create(connection);
  if (!keyboard) {
    std::fputs("x11_input_probe: the server has no XKB\n", stderr);
    return 1;
  }
  std::unique_ptr<X11InputMethod> method = X11InputMethod::Create(connection, screenNumber, window);
  const auto handleKey = [&](const xcb_key_press_event_t& e) {
    if ((e.response_type & 0x7fU) == XCB_KEY_PRESS) {
      PrintKey("press", keyboard->Press(e.detail, e.state, e.time), true);
    } else {
      PrintKey("release", keyboard->Release(e.detail, e.state, e.time), false);
    }
  };
  if (method) {
    method->SetCallbacks([](const std::string& text) { Print("commit " + text); }, handleKey);
    method->SetCaret(mp::TRect::FromSize(20, 30, 1, 16));
  }
  xcb_flush(connection);
  Print(std::string("ready keyboard=1 input-method=") + (method ? "1" : "0"));

  bool contextShown = false;
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    const std::uint8_t type = event->response_type & 0x7fU;
    if (method && method->Filter(event)) {
      // the input method's
    } else if (type == keyboard->XkbEventBase()) {
      keyboard->HandleXkbEvent(event);
    } else if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
      handleKey(*reinterpret_cast<const xcb_key_press_event_t*>(event));
    } else if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) {
      if (type == XCB_FOCUS_OUT) keyboard->Reset();
      if (method) method->Focus(type == XCB_FOCUS_IN);
      Print(type == XCB_FOCUS_IN ? "focus in" : "focus out");
    }
    std::free(event);
    if (method && !contextShown && method->HasContext()) {
      contextShown = true;
      Print("input-context");
    }
    xcb_flush(connection);
  }
  // The server is gone: everything is let go, in the order it was made.
  method.reset();
  keyboard.reset();
  xcb_disconnect(connection);
  return 0;
}
