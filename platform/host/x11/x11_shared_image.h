// Large rectangles presented through shared memory (MIT-SHM) where the
// server has it and shares our machine: the pixels are copied once, into a
// segment the server reads itself, instead of through the socket. One
// segment of the frame's size, made again when the frame's size changes.
#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>

#include "platform/graphics/geometry.h"
#include "platform/graphics/pixel_view.h"
#include "platform/host/x11/x11_connection.h"

namespace mp {

class X11SharedImage {
 public:
  explicit X11SharedImage(const X11Connection& connection);
  ~X11SharedImage();
  X11SharedImage(const X11SharedImage&) = delete;
  X11SharedImage& operator=(const X11SharedImage&) = delete;

  // Puts `r` of `frame` on `window`; false (nothing sent) where shared
  // memory cannot be used. The caller waits for the server to have taken
  // one put before the next (x11_present.h), so the segment is free.
  // `sequence` is set to the request's sequence number.
  bool Put(const PixelView& frame, const TRect& r, xcb_window_t window, xcb_gcontext_t gc,
           std::uint32_t& sequence);

 private:
  bool Fit(int width, int height);
  void Release();

  const X11Connection* m_connection;
  bool m_available = false;
  xcb_shm_seg_t m_segment = 0;
  std::uint8_t* m_memory = nullptr;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace mp
