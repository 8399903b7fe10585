/*
 * Copies a rectangle of the frame into a System V shared memory segment and has the X server draw
 * from there. Put first lets Fit make sure of a segment of exactly the frame's size, then writes
 * the rows and queues the request. A failure to make or attach the segment clears m_available for
 * good, so later calls return false at once and X11Presenter::Send uses xcb_put_image instead.
 */
#include "platform/host/x11/x11_shared_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>

namespace mp {

namespace {
constexpr std::uint8_t kFrameDepth = 24;
constexpr int kPrivateToUser = 0600;
}  // namespace

// The extension's data is cached and owned by xcb, so it is not freed here.
X11SharedImage::X11SharedImage(const X11Connection& connection) : m_connection(&connection) {
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection.Get(), &xcb_shm_id);
  m_available = shm != nullptr && shm->present != 0;
}

X11SharedImage::~X11SharedImage() {
  Release();
}

// The detach is queued behind any put already sent, so the server draws from the segment before it
// lets go. Clearing m_memory makes a second call do nothing.
void X11SharedImage::Release() {
  if (m_memory == nullptr) return;
  xcb_shm_detach(m_connection->Get(), m_segment);
  shmdt(m_memory);
  m_memory = nullptr;
  m_width = m_height = 0;
}

bool X11SharedImage::Fit(int width, int height) {
  if (m_memory != nullptr && width == m_width && height == m_height) return true;
  Release();
  const std::size_t bytes =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(Pixel);
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | kPrivateToUser);
  if (id < 0) {
    m_available = false;
    return false;
  }
  void* memory = shmat(id, nullptr, 0);
  if (reinterpret_cast<std::intptr_t>(memory) == -1) {  // shmat's failure
    shmctl(id, IPC_RMID, nullptr);
    m_available = false;
    return false;
  }
  xcb_connection_t* c = m_connection->Get();
  m_segment = xcb_generate_id(c);
  // Checked: a server on another machine cannot attach our memory.
  xcb_generic_error_t* error =
      xcb_request_check(c, xcb_shm_attach_checked(c, m_segment, static_cast<std::uint32_t>(id), 0));
  // The segment goes once both sides let it go, also when the program ends abruptly.
  shmctl(id, IPC_RMID, nullptr);
  if (error != nullptr || xcb_connection_has_error(c) != 0) {
    std::free(error);
    shmdt(memory);
    m_connection->EndIfLost();
    m_available = false;
    return false;
  }
  m_memory = static_cast<std::uint8_t*>(memory);
  m_width = width;
  m_height = height;
  return true;
}

bool X11SharedImage::Put(const PixelView& frame, const TRect& r, xcb_window_t window,
                         xcb_gcontext_t gc, std::uint32_t& sequence) {
  if (!m_available || !Fit(frame.width, frame.height)) return false;
  const auto rowBytes = static_cast<std::size_t>(r.Width()) * sizeof(Pixel);
  const auto segmentStride = static_cast<std::size_t>(m_width) * sizeof(Pixel);
  // The segment's rows lie m_width pixels apart whatever the frame's stride, hence the copy row by
  // row. `r` must lie within the frame. With 4-byte pixels and a width of 800, row 2 from column
  // 10 starts at byte 2 * 3200 + 40 = 6440.
  for (int y = r.Top; y < r.Bottom; ++y) {
    std::memcpy(m_memory + static_cast<std::size_t>(y) * segmentStride +
                    static_cast<std::size_t>(r.Left) * sizeof(Pixel),
                frame.Row(y) + r.Left, rowBytes);
  }
  sequence =
      xcb_shm_put_image(m_connection->Get(), window, gc, static_cast<std::uint16_t>(m_width),
                        static_cast<std::uint16_t>(m_height), static_cast<std::uint16_t>(r.Left),
                        static_cast<std::uint16_t>(r.Top), static_cast<std::uint16_t>(r.Width()),
                        static_cast<std::uint16_t>(r.Height()), static_cast<std::int16_t>(r.Left),
                        static_cast<std::int16_t>(r.Top), kFrameDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                        m_segment, 0)
          .sequence;
  return true;
}

}  // namespace mp
