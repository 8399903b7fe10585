#include "platform/host/x11/x11_present.h"

#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mp {

namespace {

constexpr std::uint8_t kFrameDepth = 24;
constexpr std::size_t kPutImageHeader = 24 + 4;  // a big request's 4 bytes more
// Rectangles this large go through shared memory where the server has it.
constexpr std::int64_t kSharedFromPixels = std::int64_t{32} * 32;

// Adds `r` to the rectangles kept: into one it overlaps or touches, so that
// the moves of a stroke make a few rectangles rather than many; past a
// handful, everything becomes one.
void KeepMerged(std::vector<TRect>& kept, const TRect& r) {
  constexpr std::size_t kMostKept = 8;
  if (r.IsEmpty()) return;
  for (TRect& k : kept) {
    const TRect grown{k.Left - 1, k.Top - 1, k.Right + 1, k.Bottom + 1};
    if (!grown.Intersect(r).IsEmpty()) {
      k = k.Union(r);
      return;
    }
  }
  kept.push_back(r);
  if (kept.size() > kMostKept) {
    TRect all = kept.front();
    for (const TRect& k : kept) all = all.Union(k);
    kept.assign(1, all);
  }
}

}  // namespace

X11Presenter::X11Presenter(const X11Connection& connection, xcb_window_t window)
    : m_connection(&connection),
      m_window(window),
      m_gc(xcb_generate_id(connection.Get())),
      m_shared(connection) {
  const std::uint32_t noExposures = 0;
  xcb_create_gc(connection.Get(), m_gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  m_maxImageBytes =
      std::size_t{xcb_get_maximum_request_length(connection.Get())} * 4 - kPutImageHeader;
}

X11Presenter::~X11Presenter() {
  xcb_free_gc(m_connection->Get(), m_gc);
}

void X11Presenter::Present(const PixelView& frame, std::span<const TRect> dirty) {
  if (frame.pixels == nullptr) return;
  const bool sameFrame = frame.pixels == m_keptFrame.pixels && frame.width == m_keptFrame.width &&
                         frame.height == m_keptFrame.height && frame.stride == m_keptFrame.stride;
  // What was kept of another frame is in this one's dirty rectangles too.
  if (!sameFrame) m_kept.clear();
  m_keptFrame = frame;
  for (const TRect& r : dirty) KeepMerged(m_kept, r.Intersect(frame.Bounds()));
  SendWhenTaken();
}

bool X11Presenter::ServerTookLast() {
  if (!m_inFlight) return true;
  if (!m_sync) return false;
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  if (xcb_poll_for_reply(m_connection->Get(), *m_sync, &reply, &error) == 0) {
    m_connection->EndIfLost();
    return false;
  }
  std::free(reply);
  std::free(error);
  m_inFlight.reset();
  m_sync.reset();
  return true;
}

void X11Presenter::SawSequence(std::uint32_t fullSequence) {
  // Sequence numbers wrap: what counts is which comes first.
  if (!m_inFlight || static_cast<std::int32_t>(fullSequence - *m_inFlight) < 0) return;
  m_inFlight.reset();
  // Its reply is wanted no more; xcb would keep it for ever.
  if (m_sync) xcb_discard_reply(m_connection->Get(), *m_sync);
  m_sync.reset();
}

void X11Presenter::BeforeWait() {
  if (m_kept.empty() || !m_exposed || !m_inFlight || m_sync) return;
  m_sync = xcb_get_input_focus(m_connection->Get()).sequence;
}

void X11Presenter::SendWhenTaken() {
  if (m_kept.empty() || !m_exposed || !ServerTookLast()) return;
  SendKept();
}

bool X11Presenter::PresentAgain() {
  m_exposed = true;
  if (m_keptFrame.pixels == nullptr) return false;
  KeepMerged(m_kept, m_keptFrame.Bounds());
  SendWhenTaken();
  return true;
}

void X11Presenter::WindowMayResize(int width, int height) {
  if (width != m_keptFrame.width || height != m_keptFrame.height) {
    m_keptFrame = {};
    m_kept.clear();
  }
}

void X11Presenter::SendKept() {
  if (m_kept.empty() || !m_exposed) return;
  const TRect bounds = m_keptFrame.Bounds();
  for (const TRect& wanted : m_kept) {
    const TRect r = wanted.Intersect(bounds);
    if (!r.IsEmpty()) Send(m_keptFrame, r);
  }
  m_kept.clear();
  m_inFlight = m_lastRequest;
  m_connection->Flush();
}

void X11Presenter::Send(const PixelView& frame, const TRect& r) {
  xcb_connection_t* c = m_connection->Get();
  if (static_cast<std::int64_t>(r.Width()) * r.Height() >= kSharedFromPixels &&
      m_shared.Put(frame, r, m_window, m_gc, m_lastRequest)) {
    return;
  }
  const auto rowBytes = static_cast<std::size_t>(r.Width()) * sizeof(Pixel);
  // Bands of whole rows, each within one request.
  const int bandRows = static_cast<int>(std::max<std::size_t>(1, m_maxImageBytes / rowBytes));
  for (int top = r.Top; top < r.Bottom; top += bandRows) {
    const int rows = std::min(bandRows, r.Bottom - top);
    const std::uint8_t* data = nullptr;
    if (r.Left == 0 && r.Width() == frame.stride) {
      // Whole rows of the frame lie together already.
      data = reinterpret_cast<const std::uint8_t*>(frame.pixels +
                                                   static_cast<std::ptrdiff_t>(top) * frame.stride);
    } else {
      m_rows.resize(rowBytes * static_cast<std::size_t>(rows));
      for (int y = 0; y < rows; ++y) {
        const Pixel* src =
            frame.pixels + static_cast<std::ptrdiff_t>(top + y) * frame.stride + r.Left;
        std::memcpy(m_rows.data() + rowBytes * static_cast<std::size_t>(y), src, rowBytes);
      }
      data = m_rows.data();
    }
    m_lastRequest =
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc,
                      static_cast<std::uint16_t>(r.Width()), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(r.Left), static_cast<std::int16_t>(top), 0,
                      kFrameDepth,
                      static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)), data)
            .sequence;
  }
}

}  // namespace mp
