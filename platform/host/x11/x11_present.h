// Presenting on X11 straight from the program's own frame: each dirty
// rectangle goes to the window as image requests, with no copy of the whole
// frame in between and no wait for the X server.
//
// Pacing: a frame goes out at once when the server has taken the last one,
// else it is kept, merged with what follows, and goes out the moment the
// server has: the server sees no more frames than it takes, with no clock of
// our own in between. That the server has taken a frame, every event says
// that it sent after handling the frame's last request (its sequence
// number); where none comes and a frame waits, a small request's reply
// says it instead. A drag thus costs one image request a move and no round
// trip while the moves come.
// Nothing is sent before X first reports the window exposed: until it is on
// the screen its pixels go nowhere, and the exposure asks for all of them.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/graphics/pixel_view.h"
#include "platform/host/x11/x11_connection.h"
#include "platform/host/x11/x11_shared_image.h"

namespace mp {

class X11Presenter {
 public:
  // Presents to `window` (the connection must outlive this).
  X11Presenter(const X11Connection& connection, xcb_window_t window);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // Sends the dirty rectangles of `frame`, or keeps them while the server
  // has not taken the last frame yet or the window was never exposed.
  void Present(const PixelView& frame, std::span<const TRect> dirty);
  // Sends what is kept once the server has taken the last frame.
  void SendWhenTaken();
  // The sequence number of an event just read: one at or past the last
  // frame's says the server has taken it.
  void SawSequence(std::uint32_t fullSequence);
  // Before the loop sleeps: where a frame is kept behind one the server
  // may not have taken, asks for the reply that wakes the loop once it has.
  void BeforeWait();
  // Sends the whole of the last frame (again), for a window that X reports
  // exposed; false when no frame is known (the program then paints and
  // presents it anew).
  bool PresentAgain();
  // Forgets the frame unless it is `width` × `height`: the program makes a
  // new frame when the window's size changes, and the old one's memory goes.
  void WindowMayResize(int width, int height);

 private:
  [[nodiscard]] bool ServerTookLast();
  void SendKept();
  void Send(const PixelView& frame, const TRect& r);

  const X11Connection* m_connection;
  xcb_window_t m_window;
  xcb_gcontext_t m_gc;
  bool m_exposed = false;
  // The last request of the frame sent last, until the server has taken it,
  // and the request whose reply says so, once asked.
  std::optional<std::uint32_t> m_inFlight;
  std::optional<unsigned> m_sync;
  std::uint32_t m_lastRequest = 0;
  PixelView m_keptFrame;
  std::vector<TRect> m_kept;
  std::vector<std::uint8_t> m_rows;  // one band of a rectangle, as the request carries it
  std::size_t m_maxImageBytes = 0;
  X11SharedImage m_shared;
};

}  // namespace mp
