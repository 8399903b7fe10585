#include "platform/host/headless/headless_host.h"

#include <algorithm>
#include <cstddef>

#include "platform/host/work_area.h"

namespace mp {

HeadlessHost::HeadlessHost(HeadlessSettings settings) : m_settings(std::move(settings)) {}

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
    // A new buffer, so that a window made small again gives its memory back.
    m_screen = std::vector<Pixel>(
        static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height), 0);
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
