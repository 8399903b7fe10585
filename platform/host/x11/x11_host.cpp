#include "platform/host/x11/x11_host.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/host/atspi/atspi_bridge.h"
#include "platform/host/session_bus.h"
#include "platform/host/user_locale.h"
#include "platform/host/window_frame.h"
#include "platform/host/work_area.h"
#include "platform/host/x11/x11_clipboard.h"
#include "platform/host/x11/x11_desktop.h"
#include "platform/host/x11/x11_input_method.h"
#include "platform/host/x11/x11_keyboard.h"
#include "platform/host/x11/x11_message_box.h"
#include "platform/host/x11/x11_pointer.h"
#include "platform/host/x11/x11_present.h"
#include "platform/host/x11/x11_window.h"

namespace mp {

namespace {

constexpr int kDefaultPixelsPerInch = 96;
constexpr std::uint8_t kFrameDepth = 24;
constexpr std::uint8_t kFrameBitsPerPixel = 32;
constexpr std::uint32_t kRedMask = 0xFF0000;
constexpr std::uint32_t kGreenMask = 0x00FF00;
constexpr std::uint32_t kBlueMask = 0x0000FF;

// Whether the screen's pixels are the frame's own: 24 bits of 0x00RRGGBB
// stored in 32.
bool PixelsAreFramePixels(const X11Connection& connection) {
  const xcb_setup_t* setup = xcb_get_setup(connection.Get());
  bool thirtyTwo = false;
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it)) {
    if (it.data->depth == kFrameDepth) thirtyTwo = it.data->bits_per_pixel == kFrameBitsPerPixel;
  }
  const xcb_screen_t& screen = connection.Screen();
  if (!thirtyTwo || screen.root_depth != kFrameDepth) return false;
  for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem > 0; xcb_depth_next(&d)) {
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
      if (v.data->visual_id == screen.root_visual) {
        return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == kRedMask &&
               v.data->green_mask == kGreenMask && v.data->blue_mask == kBlueMask;
      }
    }
  }
  return false;
}

// The quit signals come through a descriptor of the one poll: the session's
// end asks the window to close. A hang-up (the terminal the program runs in
// closed) is one of them, unless the program was started to ignore it
// (nohup); then it stays ignored.
int QuitSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  struct sigaction hangUp {};
  if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN) {
    sigaddset(&signals, SIGHUP);
  }
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  return signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
}

template <class T>
const T& As(const xcb_generic_event_t* event) {
  return *reinterpret_cast<const T*>(event);
}

}  // namespace

X11Host::X11Host(std::unique_ptr<X11Connection> connection)
    : m_connection(std::move(connection)),
      m_events(*m_connection),
      m_start(std::chrono::steady_clock::now()) {}

std::unique_ptr<X11Host> X11Host::Open(const std::string& programName) {
  auto connection = std::make_unique<X11Connection>(programName, std::string());
  if (!PixelsAreFramePixels(*connection)) {
    throw std::runtime_error("the display has no 24-bit TrueColor screen to draw on");
  }
  const X11Connection& c = *connection;
  KeepSessionBusFromStarting([&c](const std::string& selection) {
    const xcb_atom_t atom = c.Intern(selection, true);
    if (atom == XCB_NONE) return false;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c.Get(), xcb_get_selection_owner(c.Get(), atom), nullptr);
    const bool owned = reply != nullptr && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
  });
  std::unique_ptr<X11Host> host(new X11Host(std::move(connection)));
  const int dpi = PixelsPerInch(*host->m_connection);
  host->m_pixelsPerInch = dpi > 0 ? dpi : kDefaultPixelsPerInch;
  host->m_decimalSeparator = UserDecimalSeparator();
  host->m_signals = QuitSignals();
  host->m_keyboard = X11Keyboard::Create(host->m_connection->Get());
  host->m_cursors = std::make_unique<X11Cursors>(*host->m_connection);
  host->m_connection->EndIfLost();
  return host;
}

X11Host::~X11Host() {
  m_atspi.reset();
  m_inputMethod.reset();
  m_presenter.reset();
  m_clipboard.reset();
  m_cursors.reset();
  if (m_window != XCB_NONE) xcb_destroy_window(m_connection->Get(), m_window);
  if (xcb_connection_has_error(m_connection->Get()) == 0) xcb_flush(m_connection->Get());
  if (m_signals >= 0) close(m_signals);
}

void X11Host::CreateWindow(const WindowRequest& request) {
  xcb_connection_t* c = m_connection->Get();
  if (m_window != XCB_NONE) {
    m_inputMethod.reset();
    m_presenter.reset();
    m_clipboard.reset();
    m_pointer.reset();
    xcb_destroy_window(c, m_window);
  }
  m_workArea = mp::WorkArea(*m_connection);
  m_designedOuter = FitOnWorkArea(request.outer, m_workArea);
  m_placedFor = kDefaultFrame;
  m_keepDesignedPlace = true;
  m_frame = {};
  m_mapped = m_everMapped = m_maximized = m_iconic = false;
  // Until the window manager tells its frame, assume the default one.
  m_client = ClientInOuter(m_designedOuter, kDefaultFrame);
  // The desktop's arrow from the start, not the pointer of the screen behind.
  m_shape = CursorShape::Arrow;
  m_window = CreateTopLevel(*m_connection, m_client, request, m_cursors->Of(CursorShape::Arrow));
  m_pointer = std::make_unique<X11Pointer>(m_window);
  m_clipboard = std::make_unique<X11Clipboard>(*m_connection, m_events, m_window);
  m_presenter = std::make_unique<X11Presenter>(*m_connection, m_window);
  m_inputMethod = X11InputMethod::Create(c, m_connection->ScreenNumber(), m_window);
  if (m_inputMethod != nullptr) {
    m_inputMethod->SetCallbacks(
        [this](std::string text) {
          HostEvent e;
          e.type = HostEvent::Type::Text;
          e.text = std::move(text);
          if (!e.text.empty()) m_pending.push_back(std::move(e));
        },
        [this](const xcb_key_press_event_t& key) {
          OnKey((key.response_type & 0x7FU) == XCB_KEY_PRESS, key);
        });
  }
  m_connection->Flush();
}

FrameExtents X11Host::Frame() const {
  return FrameOrDefault(m_frame);
}

TSize X11Host::WorkArea() const {
  return {m_workArea.Width(), m_workArea.Height()};
}

void X11Host::PlaceForFrame() {
  if (m_window == XCB_NONE || !m_keepDesignedPlace || m_maximized || m_iconic) return;
  const FrameExtents frame = Frame();
  if (frame == m_placedFor) return;
  m_placedFor = frame;
  // Once, for the frame the window manager first reports: later changes of
  // frame (a new theme, a restore) leave the window where the user has it.
  m_keepDesignedPlace = false;
  const TRect client = ClientInOuter(m_designedOuter, frame);
  const std::uint32_t values[] = {
      static_cast<std::uint32_t>(client.Left), static_cast<std::uint32_t>(client.Top),
      static_cast<std::uint32_t>(client.Width()), static_cast<std::uint32_t>(client.Height())};
  xcb_configure_window(m_connection->Get(), m_window,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  m_connection->Flush();
}

void X11Host::ShowWindow(WindowState state, bool activate) {
  if (m_window == XCB_NONE) return;
  const bool firstMap = !m_everMapped;
  if (firstMap) {
    SetInitialState(*m_connection, m_window, state);
  } else {
    RequestState(*m_connection, m_window, state);
  }
  xcb_map_window(m_connection->Get(), m_window);
  if (state != WindowState::Minimized && activate) {
    // A window manager gives the keyboard itself; without one nobody else does.
    if (WindowManagerRuns(*m_connection)) {
      if (!firstMap) RequestActivation(*m_connection, m_window, m_lastTime);
    } else {
      m_focusOnMap = true;
    }
  }
  m_connection->Flush();
}

WindowGeometry X11Host::Geometry() const {
  WindowGeometry g;
  if (m_window == XCB_NONE) {
    g.outer = m_designedOuter;
    const TRect client = ClientInOuter(m_designedOuter, kDefaultFrame);
    g.client = {client.Width(), client.Height()};
    return g;
  }
  if (m_iconic) {
    g.state = WindowState::Minimized;
  } else if (m_maximized) {
    g.state = WindowState::Maximized;
  }
  g.outer = OuterAroundClient(m_client, Frame());
  g.client = {m_client.Width(), m_client.Height()};
  return g;
}

void X11Host::Present(const PixelView& frame, std::span<const TRect> dirty) {
  if (m_presenter != nullptr) m_presenter->Present(frame, dirty);
}

std::int64_t X11Host::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               m_start)
      .count();
}

void X11Host::Push(HostEvent::Type type) {
  HostEvent e;
  e.type = type;
  m_pending.push_back(std::move(e));
}

std::optional<HostEvent> X11Host::WaitEvent(std::optional<std::int64_t> deadlineMs) {
  for (;;) {
    if (!m_pending.empty()) {
      HostEvent e = std::move(m_pending.front());
      m_pending.pop_front();
      return e;
    }
    if (m_pointer != nullptr) {
      if (std::optional<HostEvent> leave = m_pointer->TakeLeave()) return leave;
    }
    // What assistive technology asked for may have changed the window: the
    // loop paints it before waiting again.
    if (m_busReady && m_atspi != nullptr) {
      m_busReady = false;
      if (m_atspi->Serve()) return std::nullopt;
    }
    // One read takes all the socket holds; what follows is in xcb's queue.
    X11Event event = m_events.Next(m_readSocket);
    m_readSocket = false;
    if (event != nullptr) {
      if (m_presenter != nullptr) m_presenter->SawSequence(event->full_sequence);
      Dispatch(event.get());
      continue;
    }
    // A frame kept until the server has taken the last goes out now if it
    // has; else a reply is asked for, which wakes the poll below (x11_present.h).
    if (m_presenter != nullptr) {
      m_presenter->SendWhenTaken();
      m_presenter->BeforeWait();
    }
    m_connection->Flush();
    // What xcb read while waiting for a reply would not wake the poll.
    if (m_events.HoldsEvents()) continue;
    int timeoutMs = -1;  // no deadline: until something happens
    if (deadlineMs) {
      const std::int64_t left = *deadlineMs - NowMs();
      if (left <= 0) return std::nullopt;
      timeoutMs = static_cast<int>(std::min<std::int64_t>(left, INT_MAX));
    }
    Wait(timeoutMs);
  }
}

void X11Host::Wait(int timeoutMs) {
  const int bus = m_atspi != nullptr ? m_atspi->Fd() : -1;
  pollfd fds[3] = {
      {m_connection->FileDescriptor(), POLLIN, 0},
      {m_signals, POLLIN, 0},
      {bus, static_cast<short>(POLLIN | (bus >= 0 && m_atspi->WantsWrite() ? POLLOUT : 0)), 0},
  };
  if (poll(fds, 3, timeoutMs) < 0) return;  // a signal not ours: look again
  if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) {
    // The server closed the connection: reading finds the error.
    static_cast<void>(xcb_poll_for_event(m_connection->Get()));
    m_connection->EndIfLost();
  }
  m_readSocket = fds[0].revents != 0;
  m_busReady = fds[2].revents != 0;
  if (fds[1].revents != 0) {
    signalfd_siginfo info{};
    while (read(m_signals, &info, sizeof(info)) == static_cast<ssize_t>(sizeof(info))) {
      Push(HostEvent::Type::Close);
    }
  }
}

void X11Host::Dispatch(const xcb_generic_event_t* event) {
  const unsigned type = X11EventType(event);
  if (type == 0) return;  // an error of a request nobody waits on: dropped
  if (m_inputMethod != nullptr && m_inputMethod->Filter(event)) return;
  if (m_keyboard != nullptr && type == m_keyboard->XkbEventBase()) {
    m_keyboard->HandleXkbEvent(event);
    return;
  }
  switch (type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: OnKey(type == XCB_KEY_PRESS, As<xcb_key_press_event_t>(event)); return;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
      // Every one of these has its time where a button event has it.
      m_lastTime = As<xcb_button_press_event_t>(event).time;
      if (std::optional<HostEvent> e = m_pointer->Translate(event)) {
        m_pending.push_back(std::move(*e));
      }
      return;
    }
    case XCB_EXPOSE:
      // One exposure comes as several rectangles; the last says how many were.
      if (As<xcb_expose_event_t>(event).window != m_window ||
          As<xcb_expose_event_t>(event).count != 0) {
        return;
      }
      // The frame holds the whole picture: it is shown again without a repaint.
      if (!m_presenter->PresentAgain()) Push(HostEvent::Type::Expose);
      return;
    case XCB_CONFIGURE_NOTIFY:
      if (As<xcb_configure_notify_event_t>(event).window == m_window) OnConfigure();
      return;
    case XCB_REPARENT_NOTIFY:
      if (As<xcb_reparent_notify_event_t>(event).window == m_window) OnConfigure();
      return;
    case XCB_MAP_NOTIFY:
      if (As<xcb_map_notify_event_t>(event).window != m_window) return;
      m_mapped = m_everMapped = true;
      m_iconic = ReadIconic(*m_connection, m_window);
      if (m_focusOnMap) {
        m_focusOnMap = false;
        xcb_set_input_focus(m_connection->Get(), XCB_INPUT_FOCUS_PARENT, m_window,
                            XCB_CURRENT_TIME);
      }
      OnConfigure();
      Push(HostEvent::Type::Geometry);
      return;
    case XCB_UNMAP_NOTIFY:
      if (As<xcb_unmap_notify_event_t>(event).window != m_window) return;
      m_mapped = false;
      m_iconic = ReadIconic(*m_connection, m_window);
      Push(HostEvent::Type::Geometry);
      return;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: OnFocus(type == XCB_FOCUS_IN, As<xcb_focus_in_event_t>(event)); return;
    case XCB_CLIENT_MESSAGE: OnClientMessage(As<xcb_client_message_event_t>(event)); return;
    case XCB_PROPERTY_NOTIFY: {
      const auto& change = As<xcb_property_notify_event_t>(event);
      if (change.window == m_window) OnProperty(change);
      m_clipboard->Handle(event);
      return;
    }
    default:
      if (m_clipboard != nullptr) m_clipboard->Handle(event);
      return;
  }
}

void X11Host::OnKey(bool press, const xcb_key_press_event_t& key) {
  m_lastTime = key.time;
  if (m_keyboard == nullptr || key.event != m_window) return;
  X11Keyboard::Keystroke k = press ? m_keyboard->Press(key.detail, key.state, key.time)
                                   : m_keyboard->Release(key.detail, key.state, key.time);
  // Assistive technology listening to the keyboard hears of the key first,
  // and may keep it from the program.
  if (m_atspi != nullptr) {
    const KeyStroke stroke{press, k.keysym, key.detail, key.state, k.text, key.time};
    if (m_atspi->KeyConsumed(stroke)) return;
  }
  if (k.key != Key::None) {
    HostEvent e;
    e.type = press ? HostEvent::Type::KeyDown : HostEvent::Type::KeyUp;
    e.key = k.key;
    e.repeat = press && k.repeat;
    e.mods = k.mods;
    m_pending.push_back(std::move(e));
  }
  if (press && !k.text.empty()) {
    HostEvent e;
    e.type = HostEvent::Type::Text;
    e.text = std::move(k.text);
    e.mods = k.mods & (kModCtrl | kModAlt);
    m_pending.push_back(std::move(e));
  }
}

void X11Host::OnConfigure() {
  xcb_connection_t* c = m_connection->Get();
  // Where the client area is on the screen, frame or not.
  xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, m_window, m_connection->Root(), 0, 0), nullptr);
  xcb_get_geometry_reply_t* size =
      xcb_get_geometry_reply(c, xcb_get_geometry(c, m_window), nullptr);
  if (place == nullptr || size == nullptr) {
    std::free(place);
    std::free(size);
    m_connection->EndIfLost();
    return;
  }
  const TRect client = TRect::FromSize(place->dst_x, place->dst_y, size->width, size->height);
  std::free(place);
  std::free(size);
  if (client == m_client) return;
  if (client.Width() != m_client.Width() || client.Height() != m_client.Height()) {
    m_presenter->WindowMayResize(client.Width(), client.Height());
  }
  m_client = client;
  Push(HostEvent::Type::Geometry);
}

void X11Host::OnProperty(const xcb_property_notify_event_t& change) {
  const X11Atoms& atoms = m_connection->Atoms();
  if (change.atom == atoms.netFrameExtents) {
    m_frame = ReadFrameExtents(*m_connection, m_window);
    PlaceForFrame();
    Push(HostEvent::Type::Geometry);
  } else if (change.atom == atoms.netWmState) {
    m_maximized = ReadMaximized(*m_connection, m_window);
    Push(HostEvent::Type::Geometry);
  } else if (change.atom == atoms.wmState) {
    m_iconic = ReadIconic(*m_connection, m_window);
    Push(HostEvent::Type::Geometry);
  }
}

void X11Host::OnClientMessage(const xcb_client_message_event_t& message) {
  const X11Atoms& atoms = m_connection->Atoms();
  if (message.window != m_window || message.type != atoms.wmProtocols || message.format != 32) {
    return;
  }
  const xcb_atom_t protocol = message.data.data32[0];
  if (protocol == atoms.wmDeleteWindow) {
    Push(HostEvent::Type::Close);
  } else if (protocol == atoms.netWmPing) {
    // The window manager asks whether the program still answers: it does.
    xcb_client_message_event_t reply = message;
    reply.response_type = XCB_CLIENT_MESSAGE;
    reply.window = m_connection->Root();
    xcb_send_event(m_connection->Get(), 0, m_connection->Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&reply));
    m_connection->Flush();
  }
}

void X11Host::OnFocus(bool in, const xcb_focus_in_event_t& focus) {
  if (focus.event != m_window) return;
  // A grab of the keyboard (a window manager's key binding) moves no focus,
  // nor does the pointer's moving between windows.
  if (focus.mode == XCB_NOTIFY_MODE_GRAB || focus.mode == XCB_NOTIFY_MODE_UNGRAB ||
      focus.detail == XCB_NOTIFY_DETAIL_POINTER || focus.detail == XCB_NOTIFY_DETAIL_INFERIOR) {
    return;
  }
  if (!in && m_keyboard != nullptr) m_keyboard->Reset();
  if (m_inputMethod != nullptr) m_inputMethod->Focus(in);
  Push(in ? HostEvent::Type::Activate : HostEvent::Type::Deactivate);
}

void X11Host::SetPointer(bool /*captured*/, CursorShape shape) {
  // A capture needs nothing here: X holds the pointer for the window from
  // the press that asks for it to the last release (x11_pointer.h).
  if (shape == m_shape || m_window == XCB_NONE) return;
  m_shape = shape;
  const xcb_cursor_t cursor = m_cursors->Of(shape);
  // Without the desktop's shape the pointer keeps the one it has.
  if (cursor == XCB_NONE) return;
  xcb_change_window_attributes(m_connection->Get(), m_window, XCB_CW_CURSOR, &cursor);
  m_connection->Flush();
}

std::optional<std::string> X11Host::ClipboardText(Selection which) {
  if (m_clipboard == nullptr) return std::nullopt;
  return m_clipboard->Text(which, m_lastTime);
}

void X11Host::SetClipboardText(Selection which, const std::string& text) {
  if (m_clipboard != nullptr) m_clipboard->SetText(which, text, m_lastTime);
}

void X11Host::Beep() {
  xcb_bell(m_connection->Get(), 0);
  m_connection->Flush();
}

AccessibilityBridge* X11Host::StartAccessibility(AccessibleNode& application) {
  if (m_atspi == nullptr) {
    m_atspi = AtspiBridge::Start(application, [this] {
      return TPoint{m_client.Left, m_client.Top};
    });
  }
  return m_atspi.get();
}

void X11Host::SetTextCaret(const TRect& caretInClient) {
  if (m_inputMethod != nullptr) m_inputMethod->SetCaret(caretInClient);
}

void X11Host::MessageBox(const std::string& caption, const std::string& text) {
  ShowMessageBox(*m_connection, m_events, m_window, caption, text);
}

}  // namespace mp
