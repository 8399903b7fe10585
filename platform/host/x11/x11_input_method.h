// Input methods on X11 through XIM (xcb-imdkit): the server the user's
// XMODIFIERS names (@im=NAME) gets the window's keys first and hands back
// the text it commits and the keys it does not take. The preedit is drawn by
// the server at the caret.
#pragma once

#include <xcb-imdkit/imclient.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/geometry.h"

namespace mp {

class X11InputMethod {
 public:
  // Connects to the XIM server the user's XMODIFIERS names; nullptr where
  // there is none (no XMODIFIERS, or no such server running). `window` is
  // the client window, which is also the focus window.
  static std::unique_ptr<X11InputMethod> Create(xcb_connection_t* connection, int screen,
                                                xcb_window_t window);
  ~X11InputMethod();
  X11InputMethod(const X11InputMethod&) = delete;
  X11InputMethod& operator=(const X11InputMethod&) = delete;

  // Offers an event to the input method first; true when it took the event
  // (do nothing more with it). Keys it takes come back through the Forward
  // callback when the method does not use them. Either way a key's outcome
  // comes with the server's answer, after events read in the meantime.
  // Only key events are taken once the context is open; before that, only
  // the protocol's own messages.
  bool Filter(const xcb_generic_event_t* event);
  using Commit = std::function<void(std::string text)>;               // committed text, UTF-8
  using Forward = std::function<void(const xcb_key_press_event_t&)>;  // a key handed back
  void SetCallbacks(Commit commit, Forward forward);
  void Focus(bool in);
  // The preedit is placed at the caret: its left edge on the caret's
  // bottom line.
  void SetCaret(TRect caretInClient);

  // Whether an input context is open (the server answered); for tests.
  [[nodiscard]] bool HasContext() const { return m_context != 0; }

 private:
  X11InputMethod(xcb_xim_t* im, xcb_window_t window);
  void Opened();
  void ChooseStyle(std::uint32_t style);
  void ContextCreated(std::uint16_t context);
  void Committed(const char* text, std::uint32_t length);
  void Disconnected();
  void SendSpot();

  struct Callbacks;  // xcb-imdkit's C callbacks, calling back into this

  xcb_xim_t* m_im = nullptr;
  xcb_window_t m_window = 0;
  std::uint16_t m_context = 0;  // the input context, 0 until the server made it
  std::uint32_t m_style = 0;
  // The key events the server wants: KeyPress and KeyRelease masks.
  std::uint32_t m_forwardMask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
  bool m_focused = false;
  std::optional<xcb_point_t> m_spot;        // the caret's, as last set
  std::optional<xcb_point_t> m_serverSpot;  // the one the server was last told
  Commit m_commit;
  Forward m_forward;
};

}  // namespace mp
