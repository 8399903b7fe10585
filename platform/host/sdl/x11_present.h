// Presenting on X11 straight from the program's own frame: each dirty
// rectangle goes to the window as one image request on the program's own X
// connection, with no copy of the frame in between and no wait for the X
// server. SDL's window surface would be a second frame of the window's size,
// and its update waits for the server on every present. Presents come at
// most every kMinPresentIntervalMs: what changes sooner (a drag reports a
// move every millisecond) is kept and sent in one go when the interval ends.
// Nothing is sent before X first reports the window exposed: until it is on
// the screen its pixels go nowhere, and the exposure asks for all of them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/graphics/pixel_view.h"

namespace mp {

class X11Presenter {
 public:
  X11Presenter() = default;
  // Detach() must come first: the connection may be closed by then.
  ~X11Presenter() = default;
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // Presents to `window` through `connection` (the program's own Display*,
  // which must outlive this) where the window's pixels are the frame's own
  // (32 bits, 0x00RRGGBB); false, and nothing done, elsewhere.
  bool Attach(void* connection, unsigned long window);
  [[nodiscard]] bool Attached() const { return m_display != nullptr; }
  // Frees what Attach made, while the connection is still open.
  void Detach();

  // About 160 presents a second at most, more than most screens show.
  static constexpr std::int64_t kMinPresentIntervalMs = 6;

  // Sends the dirty rectangles of `frame`, or keeps them until DueMs() when
  // the last send was less than the interval ago or the window was never
  // exposed; returns without waiting.
  void Present(const PixelView& frame, std::span<const TRect> dirty, std::int64_t nowMs);
  // When the rectangles kept back are to be sent; nothing when none are, or
  // until the window is first exposed.
  [[nodiscard]] std::optional<std::int64_t> DueMs() const;
  // Sends what is kept back once it is due.
  void SendDue(std::int64_t nowMs);
  // Sends the whole of the last frame (again), for a window that X reports
  // exposed, as a present; false when no frame is known (the program then
  // paints and presents it anew).
  bool PresentAgain(std::int64_t nowMs);
  // Sends what is kept back at once and forgets the frame unless it is
  // `width` × `height`: the program makes a new frame when the window's
  // size changes, and the old one's memory goes.
  void WindowMayResize(int width, int height);

 private:
  void Send(const PixelView& frame, std::span<const TRect> dirty);
  void SendKept();

  void* m_display = nullptr;  // Display*
  unsigned long m_window = 0;
  void* m_gc = nullptr;  // GC
  std::int64_t m_lastSendMs = 0;
  bool m_sentOnce = false;
  bool m_exposed = false;  // X has reported the window exposed since Attach
  PixelView m_keptFrame;
  std::vector<TRect> m_kept;
};

}  // namespace mp
