#include "platform/host/sdl/sdl_host.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/host/atspi/atspi_bridge.h"
#include "platform/host/sdl/bus_waker.h"
#include "platform/host/sdl/sdl_events.h"
#include "platform/host/sdl/sdl_key_stroke.h"
#include "platform/host/sdl/texture_rects.h"
#include "platform/host/sdl/xkb_layout_guard.h"
#include "platform/host/session_bus.h"
#include "platform/host/user_locale.h"
#include "platform/host/window_frame.h"
#include "platform/host/work_area.h"

namespace mp {

namespace {

// Logical units of the window that tells the scale before the real one exists.
constexpr int kProbeSize = 64;

// One line saying why no window can be opened.
std::string CannotOpenReason() {
  std::string reason = "cannot open the Wayland display";
  if (const char* name = std::getenv("WAYLAND_DISPLAY"); name != nullptr && name[0] != '\0') {
    reason += std::string(" \"") + name + "\"";
  }
  const char* error = SDL_GetError();
  if (error != nullptr && error[0] != '\0') reason += std::string(": ") + error;
  return reason;
}

// A hang-up (the terminal the program runs in closed) ends the program as
// SIGTERM does, through SDL's handler of it: the window closes as the user
// closes it, and a recording keeps its last and its closing lines. A program
// started to ignore hang-ups (nohup) goes on ignoring them.
void HangUpEndsAsTerminate() {
  struct sigaction current {};
  if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction hangUp {};
  hangUp.sa_handler = [](int) {
    const int saved = errno;
    kill(getpid(), SIGTERM);
    errno = saved;
  };
  sigemptyset(&hangUp.sa_mask);
  sigaction(SIGHUP, &hangUp, nullptr);
}

// The work area, in pixels, of the display that holds the point (in
// pixels), or of the first one; empty when SDL knows none.
TRect WorkAreaAt(TPoint p, const PixelScale& scale) {
  const TPoint logical = scale.ToLogical(p);
  const SDL_Point point{logical.X, logical.Y};
  const int display = std::max(0, SDL_GetPointDisplayIndex(&point));
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {};
  return scale.ToPixels(TRect::FromSize(usable.x, usable.y, usable.w, usable.h));
}

// The scale SDL gives a new window: the largest of the outputs', whole or
// fractional, before the window is on any. The program's layout is made
// for it once, at the start.
PixelScale ProbeScale() {
  SDL_Window* probe =
      SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kProbeSize, kProbeSize,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (probe == nullptr) return {};
  TSize logical;
  TSize pixels;
  SDL_GetWindowSize(probe, &logical.Width, &logical.Height);
  SDL_GetWindowSizeInPixels(probe, &pixels.Width, &pixels.Height);
  SDL_DestroyWindow(probe);
  return PixelScale::Of(logical, pixels);
}

// SDL's text, which the caller frees.
// SDL answers the empty text both for no text (no owner, no answer, no text
// of a kind it reads) and for the empty text itself; pasting nothing is the
// safer reading of the two, as it changes nothing.
std::optional<std::string> TakeSdlText(char* text) {
  std::optional<std::string> result;
  if (text != nullptr && *text != '\0') result = text;
  SDL_free(text);
  return result;
}

}  // namespace

SdlHost::SdlHost() : m_translator(std::make_unique<SdlEventTranslator>()) {}

std::unique_ptr<SdlHost> SdlHost::Open(const std::string& programName,
                                       const std::string& desktopId) {
  // A desktop program lets the screensaver do its work.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The platform decides when the mouse is captured (SetCapture).
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // Wayland only: an X display is the X11 host's (src/open_host.h).
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  // The xdg-shell app id, which SDL reads from its environment when the
  // video starts; a value the user set there stays.
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktopId.c_str(), 0);
  KeepSessionBusFromStarting({});
  // Without the guard a virtual keyboard may end the process inside SDL.
  if (!XkbLayoutGuardInPlace()) {
    std::fprintf(stderr, "%s: SDL's keyboard may fail on a virtual keyboard\n",
                 programName.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const std::string reason = CannotOpenReason();
    SDL_Quit();
    throw std::runtime_error(reason);
  }
  // After SDL's start, so that no handler of SDL's replaces ours.
  HangUpEndsAsTerminate();
  std::unique_ptr<SdlHost> host(new SdlHost());
  host->m_scale = ProbeScale();
  host->m_pixelsPerInch = host->m_scale.PixelsPerInch();
  host->m_decimalSeparator = UserDecimalSeparator();
  return host;
}

SdlHost::~SdlHost() {
  m_busWaker.reset();
  m_atspi.reset();
  if (m_arrow != nullptr) SDL_FreeCursor(m_arrow);
  if (m_ibeam != nullptr) SDL_FreeCursor(m_ibeam);
  if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
  if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
  if (m_window != nullptr) SDL_DestroyWindow(m_window);
  SDL_Quit();
}

void SdlHost::CreateWindow(const WindowRequest& request) {
  if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
  if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
  if (m_window != nullptr) SDL_DestroyWindow(m_window);
  m_texture = nullptr;
  m_renderer = nullptr;
  m_designedOuter =
      FitOnWorkArea(request.outer, WorkAreaAt({request.outer.Left, request.outer.Top}, m_scale));
  m_placedFor = kDefaultFrame;
  m_keepDesignedPlace = true;
  SDL_SetHint(SDL_HINT_APP_NAME, request.windowClass.c_str());
  // Until the window manager tells its frame, assume the default one.
  const TRect client = ClientInOuter(m_designedOuter, kDefaultFrame);
  const TPoint place = m_scale.ToLogical(TPoint{client.Left, client.Top});
  const TSize size = m_scale.ToLogical(TSize{client.Width(), client.Height()});
  // The buffer at the output's scale: the window is drawn pixel for pixel,
  // not at scale 1 and enlarged by the compositor.
  m_window = SDL_CreateWindow(request.caption.c_str(), place.X, place.Y, size.Width, size.Height,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (m_window == nullptr) {
    throw std::runtime_error(std::string("cannot create the window: ") + SDL_GetError());
  }
  // SDL's Wayland driver has no software window surface of its own, and
  // the window surface SDL makes through its renderer is at scale 1: the
  // frame goes through a renderer of the host's own, at the buffer's size.
  m_renderer = SDL_CreateRenderer(m_window, -1, 0);
  if (m_renderer == nullptr) {
    throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
  }
  ReadScale();
  if (request.icon != nullptr && request.icon->width > 0 && request.icon->height > 0 &&
      request.icon->argb.size() >= static_cast<std::size_t>(request.icon->width) *
                                       static_cast<std::size_t>(request.icon->height)) {
    // SDL copies the pixels into the window's icon at once; the const_cast
    // is for its C signature only.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(request.icon->argb.data()), request.icon->width,
        request.icon->height, 32, request.icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
      SDL_SetWindowIcon(m_window, icon);
      SDL_FreeSurface(icon);
    }
  }
  m_translator->SetWindowId(SDL_GetWindowID(m_window));
  // The desktop's arrow from the start, not the pointer of the screen behind.
  ShowCursor(CursorShape::Arrow);
  SDL_StartTextInput();
}

FrameExtents SdlHost::Frame() const {
  FrameExtents reported;
  if (m_window != nullptr && SDL_GetWindowBordersSize(m_window, &reported.top, &reported.left,
                                                      &reported.bottom, &reported.right) != 0) {
    reported = {};
  }
  return FrameOrDefault(reported);
}

TSize SdlHost::WorkArea() const {
  const TRect area = WorkAreaAt({m_designedOuter.Left, m_designedOuter.Top}, m_scale);
  return {area.Width(), area.Height()};
}

void SdlHost::PlaceForFrame() {
  if (m_window == nullptr || !m_keepDesignedPlace) return;
  if ((SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return;
  const FrameExtents frame = Frame();
  if (frame == m_placedFor) return;
  m_placedFor = frame;
  // Once, for the frame the window manager first reports: later changes of
  // frame (a new theme, a restore) leave the window where the user has it.
  m_keepDesignedPlace = false;
  const TRect client = ClientInOuter(m_designedOuter, frame);
  const TSize size = m_scale.ToLogical(TSize{client.Width(), client.Height()});
  const TPoint place = m_scale.ToLogical(TPoint{client.Left, client.Top});
  SDL_SetWindowSize(m_window, size.Width, size.Height);
  SDL_SetWindowPosition(m_window, place.X, place.Y);
}

void SdlHost::ReadScale() {
  if (m_window == nullptr) return;
  TSize logical;
  SDL_GetWindowSize(m_window, &logical.Width, &logical.Height);
  SDL_GetWindowSizeInPixels(m_window, &m_pixels.Width, &m_pixels.Height);
  m_scale = PixelScale::Of(logical, m_pixels);
  m_translator->SetScale(m_scale);
}

void SdlHost::ShowWindow(WindowState state, bool activate) {
  if (m_window == nullptr) return;
  // A window maximised while still hidden maps maximised.
  if (state == WindowState::Maximized) SDL_MaximizeWindow(m_window);
  SDL_ShowWindow(m_window);
  PlaceForFrame();
  if (state == WindowState::Minimized) {
    SDL_MinimizeWindow(m_window);
  } else if (activate) {
    SDL_RaiseWindow(m_window);
    // Without a window manager nobody else gives the window the keyboard.
    SDL_SetWindowInputFocus(m_window);
  }
}

WindowGeometry SdlHost::Geometry() const {
  WindowGeometry g;
  if (m_window == nullptr) {
    g.outer = m_designedOuter;
    const TRect client = ClientInOuter(m_designedOuter, kDefaultFrame);
    g.client = {client.Width(), client.Height()};
    return g;
  }
  const Uint32 flags = SDL_GetWindowFlags(m_window);
  if ((flags & SDL_WINDOW_MINIMIZED) != 0) {
    g.state = WindowState::Minimized;
  } else if ((flags & SDL_WINDOW_MAXIMIZED) != 0) {
    g.state = WindowState::Maximized;
  }
  TPoint place;
  TSize pixels;
  SDL_GetWindowPosition(m_window, &place.X, &place.Y);
  SDL_GetWindowSizeInPixels(m_window, &pixels.Width, &pixels.Height);
  place = m_scale.ToPixels(place);
  g.outer =
      OuterAroundClient(TRect::FromSize(place.X, place.Y, pixels.Width, pixels.Height), Frame());
  g.client = pixels;
  return g;
}

bool SdlHost::EnsureTexture() {
  if (m_renderer == nullptr || m_pixels.Width <= 0 || m_pixels.Height <= 0) return false;
  if (m_texture != nullptr && m_textureSize == m_pixels) return true;
  if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
  // The frame's 0x00RRGGBB pixels are SDL's RGB888.
  m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                m_pixels.Width, m_pixels.Height);
  m_textureSize = m_texture != nullptr ? m_pixels : TSize{};
  m_textureFresh = m_texture != nullptr;
  return m_texture != nullptr;
}

void SdlHost::Present(const PixelView& frame, std::span<const TRect> dirty) {
  if (!EnsureTexture()) return;
  // A new texture holds nothing yet: all of the frame goes in.
  const TRect whole = frame.Bounds();
  const std::vector<SDL_Rect> copied =
      ClipToFrame(frame, m_textureSize, m_textureFresh ? std::span(&whole, 1) : dirty);
  if (copied.empty()) return;
  m_textureFresh = false;
  const int pitch = frame.stride * static_cast<int>(sizeof(Pixel));
  for (const SDL_Rect& r : copied) {
    SDL_UpdateTexture(m_texture, &r, frame.Row(r.y) + r.x, pitch);
  }
  // The renderer's back buffer keeps nothing of the last frame: the whole
  // texture goes to it, one texture pixel to one buffer pixel.
  const SDL_Rect all{0, 0, m_textureSize.Width, m_textureSize.Height};
  SDL_RenderCopy(m_renderer, m_texture, &all, &all);
  SDL_RenderPresent(m_renderer);
}

std::optional<HostEvent> SdlHost::WaitEvent(std::optional<std::int64_t> deadlineMs) {
  for (;;) {
    // What assistive technology asked for may have changed the window: the
    // loop paints it before waiting again.
    if (m_atspi != nullptr) {
      const bool served = m_atspi->Serve();
      if (m_atspi->Fd() < 0) m_busWaker.reset();  // the bus is gone
      if (m_busWaker != nullptr) m_busWaker->Served(m_atspi->WantsWrite());
      if (served) return std::nullopt;
    }
    SDL_Event event;
    if (SDL_PollEvent(&event) != 0) {
      if (std::optional<HostEvent> e = Translate(event)) return e;
      continue;
    }
    int timeoutMs = -1;  // no deadline: until something happens
    if (deadlineMs) {
      const std::int64_t left = *deadlineMs - NowMs();
      if (left <= 0) return std::nullopt;
      timeoutMs = static_cast<int>(std::min<std::int64_t>(left, INT_MAX));
    }
    if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
      if (std::optional<HostEvent> e = Translate(event)) return e;
    }
  }
}

std::optional<HostEvent> SdlHost::Translate(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) {
    // A new size or a new output may bring a new scale.
    ReadScale();
    if (event.window.event == SDL_WINDOWEVENT_MOVED) PlaceForFrame();
  }
  std::optional<HostEvent> e = m_translator->Translate(event);
  if (KeyGoesToAssistiveTechnology(event)) return std::nullopt;
  return e;
}

bool SdlHost::KeyGoesToAssistiveTechnology(const SDL_Event& event) {
  if (event.type == SDL_TEXTINPUT) {
    // The text of a key a listener took goes with it.
    const bool consumed = m_keyTextConsumed;
    m_keyTextConsumed = false;
    return consumed;
  }
  if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || m_atspi == nullptr) return false;
  const bool consumed = m_atspi->KeyConsumed(KeyStrokeFromSdl(event.key));
  if (event.type == SDL_KEYDOWN) m_keyTextConsumed = consumed;
  return consumed;
}

std::int64_t SdlHost::NowMs() const {
  return static_cast<std::int64_t>(SDL_GetTicks64());
}

void SdlHost::SetPointer(bool captured, CursorShape shape) {
  if (captured != m_captured) {
    SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
  }
  m_captured = captured;
  if (shape != m_shape) ShowCursor(shape);
}

void SdlHost::ShowCursor(CursorShape shape) {
  m_shape = shape;
  SDL_Cursor*& cursor = shape == CursorShape::IBeam ? m_ibeam : m_arrow;
  if (cursor == nullptr) {
    cursor = SDL_CreateSystemCursor(shape == CursorShape::IBeam ? SDL_SYSTEM_CURSOR_IBEAM
                                                                : SDL_SYSTEM_CURSOR_ARROW);
  }
  // Without the desktop's shape the pointer keeps the one it has.
  if (cursor != nullptr) SDL_SetCursor(cursor);
}

std::optional<std::string> SdlHost::ClipboardText(Selection which) {
  return TakeSdlText(which == Selection::Primary ? SDL_GetPrimarySelectionText()
                                                 : SDL_GetClipboardText());
}

void SdlHost::SetClipboardText(Selection which, const std::string& text) {
  if (which == Selection::Primary) {
    SDL_SetPrimarySelectionText(text.c_str());
  } else {
    SDL_SetClipboardText(text.c_str());
  }
}

// Wayland has no bell a client can ring.
void SdlHost::Beep() {}

AccessibilityBridge* SdlHost::StartAccessibility(AccessibleNode& application) {
  if (m_atspi == nullptr) {
    m_atspi = AtspiBridge::Start(application, [this] {
      TPoint origin;
      if (m_window != nullptr) SDL_GetWindowPosition(m_window, &origin.X, &origin.Y);
      return m_scale.ToPixels(origin);
    });
    // Where SDL does the waiting, a watcher wakes it for the bus.
    if (m_atspi != nullptr) {
      const Uint32 wakeEvent = SDL_RegisterEvents(1);
      if (wakeEvent != static_cast<Uint32>(-1)) {
        m_busWaker = std::make_unique<BusWaker>(m_atspi->Fd(), wakeEvent);
      }
    }
  }
  return m_atspi.get();
}

void SdlHost::MessageBox(const std::string& caption, const std::string& text) {
  SDL_MessageBoxButtonData ok{};
  ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  ok.buttonid = 1;
  ok.text = "OK";
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_ERROR;
  box.window = m_window;
  box.title = caption.c_str();
  box.message = text.c_str();
  box.numbuttons = 1;
  box.buttons = &ok;
  int pressed = 0;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
}

}  // namespace mp
