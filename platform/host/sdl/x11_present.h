// Presenting on X11 straight from the program's own frame: each dirty
// rectangle goes to the window as one image request on the program's own X
// connection, with no copy of the frame in between and no wait for the X
// server. SDL's window surface would be a second frame of the window's size,
// and its update waits for the server on every present.
#pragma once

#include <span>

#include "platform/graphics/geometry.h"
#include "platform/graphics/pixel_view.h"

namespace mp {

class X11Presenter {
 public:
  X11Presenter() = default;
  // The drawing context goes with the connection, which closes after this.
  ~X11Presenter() = default;
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // Presents to `window` through `connection` (the program's own Display*,
  // which must outlive this) where the window's pixels are the frame's own
  // (32 bits, 0x00RRGGBB); false, and nothing done, elsewhere.
  bool Attach(void* connection, unsigned long window);
  [[nodiscard]] bool Attached() const { return m_display != nullptr; }

  // Sends the dirty rectangles of `frame` and returns without waiting.
  void Present(const PixelView& frame, std::span<const TRect> dirty);

 private:
  void* m_display = nullptr;  // Display*
  unsigned long m_window = 0;
  void* m_gc = nullptr;  // GC
};

}  // namespace mp
