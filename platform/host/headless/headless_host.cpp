#include "platform/host/headless/headless_host.h"

#include <algorithm>
#include <cstddef>

#include "platform/host/work_area.h"

namespace mp {

HeadlessHost::HeadlessHost(HeadlessSettings settings) : m_settings(std::move(settings)) {}

void HeadlessHost::Restart() {
  // Every member as the constructor leaves it, the settings and the
  // screen's buffer aside.
  m_accessibility = nullptr;
  m_accessibleRoot = nullptr;
  m_request = {};
  m_icon = {};
  m_hasIcon = false;
  m_state = WindowState::Normal;
  m_normalOuter = {};
  m_visible = false;
  m_captured = false;
  m_cursor = CursorShape::Arrow;
  m_pointerCalls = 0;
  m_now = 0;
  m_queue.clear();
  m_clipboard.reset();
  m_primary.reset();
  m_beeps = 0;
  m_messages.clear();
  m_screenSize = {};  // shows nothing of the pixels kept
  m_presentedPixels = 0;
}

void HeadlessHost::CreateWindow(const WindowRequest& request) {
  m_request = request;
  m_request.icon = nullptr;
  if (request.icon != nullptr) {
    m_icon = *request.icon;
    m_hasIcon = true;
  }
  m_normalOuter = FitOnWorkArea(
      request.outer, TRect::FromSize(0, 0, m_settings.screen.Width, m_settings.screen.Height));
}

TSize HeadlessHost::ClientFor(const TRect& outer) const {
  const FrameExtents& f = m_settings.frame;
  return {std::max(0, outer.Width() - f.left - f.right),
          std::max(0, outer.Height() - f.top - f.bottom)};
}

WindowGeometry HeadlessHost::Geometry() const {
  WindowGeometry g;
  g.state = m_state;
  // A maximised window fills the screen's work area with its frame.
  g.outer = m_state == WindowState::Maximized
                ? TRect{0, 0, m_settings.screen.Width, m_settings.screen.Height}
                : m_normalOuter;
  g.client = ClientFor(g.outer);
  return g;
}

void HeadlessHost::ShowWindow(WindowState state, bool activate) {
  m_visible = true;
  m_state = state;
  (void)activate;  // the form activates itself; a real desktop would report it
}

void HeadlessHost::SetOuterSize(int outerWidth, int outerHeight) {
  m_normalOuter = TRect::FromSize(m_normalOuter.Left, m_normalOuter.Top, std::max(0, outerWidth),
                                  std::max(0, outerHeight));
}

void HeadlessHost::Present(const PixelView& frame, std::span<const TRect> dirty) {
  if (m_screenSize.Width != frame.width || m_screenSize.Height != frame.height) {
    m_screenSize = {frame.width, frame.height};
    const std::size_t pixels =
        static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    // The buffer's memory is kept only while the screen takes at least half
    // of it, so that a window made small again gives its memory back. Its
    // old pixels need no clearing: the whole frame is copied over them.
    if (pixels <= m_screen.capacity() && pixels * 2 >= m_screen.capacity()) {
      m_screen.resize(pixels);
    } else {
      m_screen = std::vector<Pixel>(pixels, 0);
    }
    // A new size shows the whole frame.
    for (int y = 0; y < frame.height; ++y) {
      std::copy(frame.Row(y), frame.Row(y) + frame.width,
                m_screen.begin() + static_cast<std::ptrdiff_t>(y) * frame.width);
    }
    m_presentedPixels += static_cast<long long>(frame.width) * frame.height;
    return;
  }
  for (const TRect& d : dirty) {
    const TRect r = d.Intersect(frame.Bounds());
    for (int y = r.Top; y < r.Bottom; ++y) {
      std::copy(frame.Row(y) + r.Left, frame.Row(y) + r.Right,
                m_screen.begin() + static_cast<std::ptrdiff_t>(y) * frame.width + r.Left);
    }
    m_presentedPixels += static_cast<long long>(r.Width()) * r.Height();
  }
}

PixelView HeadlessHost::Screen() {
  // A window whose client area is empty shows nothing, whatever it showed before.
  const TSize client = Geometry().client;
  if (client.Width <= 0 || client.Height <= 0) return {};
  return {m_screen.data(), m_screenSize.Width, m_screenSize.Height, m_screenSize.Width};
}

std::optional<HostEvent> HeadlessHost::WaitEvent(std::optional<std::int64_t> deadlineMs) {
  // Never sleeps: the script moves the clock.
  (void)deadlineMs;
  if (m_queue.empty()) return std::nullopt;
  HostEvent e = std::move(m_queue.front());
  m_queue.pop_front();
  return e;
}

void HeadlessHost::MessageBox(const std::string& caption, const std::string& text) {
  m_messages.push_back(caption + ": " + text);
}

}  // namespace mp
