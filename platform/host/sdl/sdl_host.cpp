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
#include "platform/host/sdl/session_bus.h"
#include "platform/host/sdl/surface_copy.h"
#include "platform/host/sdl/user_locale.h"
#include "platform/host/sdl/window_frame.h"
#include "platform/host/sdl/x11_clipboard.h"
#include "platform/host/sdl/x11_desktop.h"
#include "platform/host/sdl/x11_lost_display.h"
#include "platform/host/sdl/x11_pointer.h"
#include "platform/host/work_area.h"

namespace mp {

namespace {

constexpr int kDefaultPixelsPerInch = 96;

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The desktops the window may open on, in SDL's own order of preference.
// Without this SDL would fall back to its invisible off-screen driver.
std::string DesktopDrivers() {
  std::string drivers;
  if (EnvSet("DISPLAY")) drivers = "x11";
  if (EnvSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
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

// One line saying why no window can be opened.
std::string CannotOpenReason() {
  std::string reason = "cannot open the display";
  if (EnvSet("DISPLAY")) reason += std::string(" \"") + std::getenv("DISPLAY") + "\"";
  const char* error = SDL_GetError();
  if (error != nullptr && error[0] != '\0') reason += std::string(": ") + error;
  return reason;
}

// The work area of the display that holds the point, or of the first one;
// empty when SDL knows none.
TRect WorkAreaAt(TPoint p) {
  const SDL_Point point{p.X, p.Y};
  const int display = std::max(0, SDL_GetPointDisplayIndex(&point));
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {};
  return TRect::FromSize(usable.x, usable.y, usable.w, usable.h);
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
  // A desktop program lets the compositor and the screensaver do their work.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The platform decides when the mouse is captured (SetCapture).
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // A driver the user names in SDL_VIDEODRIVER goes before ours.
  if (!EnvSet("SDL_VIDEODRIVER")) {
    const std::string drivers = DesktopDrivers();
    if (drivers.empty()) {
      throw std::runtime_error(
          "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  // The xdg-shell app id, which SDL reads from its environment when the
  // video starts; a value the user set there stays.
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktopId.c_str(), 0);
  // The program's own X connection first: it tells whether a session bus
  // serves the display before SDL's start would have one started.
  std::unique_ptr<X11Desktop> x11 = EnvSet("DISPLAY") ? X11Desktop::Open() : nullptr;
  KeepSessionBusFromStarting(x11 != nullptr ? x11->Connection() : nullptr);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const std::string reason = CannotOpenReason();
    SDL_Quit();
    throw std::runtime_error(reason);
  }
  // After SDL's start, so that no handler of SDL's replaces ours.
  EndProcessWhenDisplayLost(programName);
  HangUpEndsAsTerminate();
  // On X11, SDL's own software window surface: we draw every pixel
  // ourselves, and the GPU path would load a whole software OpenGL stack for
  // nothing. SDL's Wayland driver has no such surface (asking for one fails,
  // and the window never gets a buffer), so there the window surface goes
  // through SDL's renderer.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string_view(driver) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  std::unique_ptr<SdlHost> host(new SdlHost());
  host->m_x11 = std::move(x11);
  const int dpi = host->m_x11 != nullptr ? host->m_x11->PixelsPerInch() : 0;
  host->m_pixelsPerInch = dpi > 0 ? dpi : kDefaultPixelsPerInch;
  host->m_decimalSeparator = UserDecimalSeparator();
  return host;
}

SdlHost::~SdlHost() {
  m_busWaker.reset();
  m_atspi.reset();
  if (m_arrow != nullptr) SDL_FreeCursor(m_arrow);
  if (m_ibeam != nullptr) SDL_FreeCursor(m_ibeam);
  m_x11Presenter.Detach();
  if (m_window != nullptr) SDL_DestroyWindow(m_window);
  m_x11.reset();
  SDL_Quit();
}

void SdlHost::CreateWindow(const WindowRequest& request) {
  m_x11Presenter.WindowMayResize(-1, -1);
  if (m_window != nullptr) SDL_DestroyWindow(m_window);
  m_designedOuter =
      FitOnWorkArea(request.outer, WorkAreaAt({request.outer.Left, request.outer.Top}));
  m_placedFor = kDefaultFrame;
  m_keepDesignedPlace = true;
  SDL_SetHint(SDL_HINT_APP_NAME, request.windowClass.c_str());
  // Until the window manager tells its frame, assume the default one.
  const TRect client = ClientInOuter(m_designedOuter, kDefaultFrame);
  m_window = SDL_CreateWindow(request.caption.c_str(), client.Left, client.Top, client.Width(),
                              client.Height(), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (m_window == nullptr) {
    throw std::runtime_error(std::string("cannot create the window: ") + SDL_GetError());
  }
  SetX11WindowClass(m_window, request.windowClass);
  const std::optional<X11WindowHandle> x11 = X11HandleOf(m_window);
  // One reader and clipboard for the program's life: the reader took the
  // connection's events over, and the clipboard knows which window of SDL's
  // owns what was copied.
  if (x11 && m_x11 != nullptr && m_x11Events == nullptr) {
    m_x11Events = std::make_unique<X11Events>(m_x11->Connection());
    m_x11Clipboard =
        std::make_unique<X11Clipboard>(m_x11->Connection(), *m_x11Events, x11->display);
  }
  if (m_x11Events != nullptr && m_x11Pointer.Attach(m_window, m_x11->Connection(), *m_x11Events)) {
    m_x11Presenter.Attach(m_x11->Connection(), x11->window);
  }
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
  const TRect area = WorkAreaAt({m_designedOuter.Left, m_designedOuter.Top});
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
  SDL_SetWindowSize(m_window, client.Width(), client.Height());
  SDL_SetWindowPosition(m_window, client.Left, client.Top);
}

void SdlHost::ShowWindow(WindowState state, bool activate) {
  if (m_window == nullptr) return;
  m_x11Presenter.WindowMayResize(-1, -1);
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
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  SDL_GetWindowPosition(m_window, &x, &y);
  SDL_GetWindowSize(m_window, &w, &h);
  g.outer = OuterAroundClient(TRect::FromSize(x, y, w, h), Frame());
  g.client = {w, h};
  return g;
}

void SdlHost::Present(const PixelView& frame, std::span<const TRect> dirty) {
  if (m_window == nullptr) return;
  if (m_x11Presenter.Attached()) {
    m_x11Presenter.Present(frame, dirty, NowMs());
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(m_window);
  if (surface == nullptr) return;
  const std::vector<SDL_Rect> copied = CopyToSurface(frame, *surface, dirty);
  if (copied.empty()) return;
  SDL_UpdateWindowSurfaceRects(m_window, copied.data(), static_cast<int>(copied.size()));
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
    if (m_x11Pointer.Attached()) {
      m_x11Presenter.SendDue(NowMs());
      if (std::optional<HostEvent> e = m_x11Pointer.Poll()) return e;
      // Pumping SDL asks its connection once more each time; that is left
      // for when it has something.
      if (m_pumpSdl) SDL_PumpEvents();
      m_pumpSdl = false;
      if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (std::optional<HostEvent> e = Translate(event)) return e;
        continue;
      }
    } else if (SDL_PollEvent(&event) != 0) {
      if (std::optional<HostEvent> e = Translate(event)) return e;
      continue;
    }
    const std::int64_t now = NowMs();
    int timeoutMs = -1;  // no deadline: until something happens
    if (deadlineMs) {
      const std::int64_t left = *deadlineMs - now;
      if (left <= 0) return std::nullopt;
      timeoutMs = static_cast<int>(std::min<std::int64_t>(left, INT_MAX));
    }
    const std::optional<std::int64_t> due = m_x11Presenter.DueMs();
    if (due) {
      const int untilDue = static_cast<int>(std::clamp<std::int64_t>(*due - now, 0, INT_MAX));
      timeoutMs = timeoutMs < 0 ? untilDue : std::min(timeoutMs, untilDue);
    }
    if (m_x11Pointer.Attached()) {
      // SDL's connection, the pointer's (x11_pointer.h) and the accessibility
      // bus when it runs.
      // While a present is kept back nothing new shows before it goes out,
      // so what comes meanwhile is read after it, in one go.
      m_pumpSdl =
          m_x11Pointer.Wait(timeoutMs, !due.has_value(), m_atspi != nullptr ? m_atspi->Fd() : -1,
                            m_atspi != nullptr && m_atspi->WantsWrite());
    } else if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
      if (std::optional<HostEvent> e = Translate(event)) return e;
    }
  }
}

std::optional<HostEvent> SdlHost::Translate(const SDL_Event& event) {
  if (m_x11Pointer.Attached() && !m_x11Pointer.UsesSdlEvent(event)) return std::nullopt;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MOVED) {
    PlaceForFrame();
  }
  std::optional<HostEvent> e = m_translator->Translate(event);
  if (KeyGoesToAssistiveTechnology(event)) return std::nullopt;
  if (!e) return e;
  if (e->type == HostEvent::Type::Geometry) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    m_x11Presenter.WindowMayResize(width, height);
  }
  // The frame holds the whole picture: it is shown again without a repaint.
  if (e->type == HostEvent::Type::Expose && m_x11Presenter.PresentAgain(NowMs())) {
    return std::nullopt;
  }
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
  const bool consumed = m_atspi->KeyConsumed(KeyStrokeFromSdl(event.key, m_x11.get()));
  if (event.type == SDL_KEYDOWN) m_keyTextConsumed = consumed;
  return consumed;
}

std::int64_t SdlHost::NowMs() const {
  return static_cast<std::int64_t>(SDL_GetTicks64());
}

void SdlHost::SetPointer(bool captured, CursorShape shape) {
  // On X11 the press that asks for the capture holds the pointer already
  // (x11_pointer.h).
  if (captured != m_captured && !m_x11Pointer.Attached()) {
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
  if (which == Selection::Primary) return TakeSdlText(SDL_GetPrimarySelectionText());
  // Another client's text may come in pieces, which SDL does not read (x11_clipboard.h).
  if (m_x11Clipboard != nullptr && m_x11Clipboard->OwnedElsewhere()) return m_x11Clipboard->Read();
  return TakeSdlText(SDL_GetClipboardText());
}

void SdlHost::SetClipboardText(Selection which, const std::string& text) {
  // More than one X request carries would end the program: the selection
  // keeps what it had, and the bell says so.
  if (m_x11Clipboard != nullptr && text.size() > m_x11Clipboard->MaxTextBytes()) {
    Beep();
    return;
  }
  if (which == Selection::Primary) {
    SDL_SetPrimarySelectionText(text.c_str());
    return;
  }
  SDL_SetClipboardText(text.c_str());
  if (m_x11Clipboard != nullptr) m_x11Clipboard->NoteSdlOwns();
}

void SdlHost::Beep() {
  if (m_x11 != nullptr) m_x11->Bell();
}

AccessibilityBridge* SdlHost::StartAccessibility(AccessibleNode& application) {
  if (m_atspi == nullptr) {
    m_atspi = AtspiBridge::Start(application, [this] {
      TPoint origin;
      if (m_window != nullptr) SDL_GetWindowPosition(m_window, &origin.X, &origin.Y);
      return origin;
    });
    // Where SDL does the waiting, a watcher wakes it for the bus.
    if (m_atspi != nullptr && !m_x11Pointer.Attached()) {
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
