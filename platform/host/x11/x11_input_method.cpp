#include "platform/host/x11/x11_input_method.h"

#include <xcb-imdkit/encoding.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace mp {

namespace {

// The styles the program can use, best first: the server draws the preedit
// at the caret, else wherever it likes; the program draws no status.
constexpr std::array kStyles{
    std::uint32_t{XCB_IM_PreeditPosition | XCB_IM_StatusNothing},
    std::uint32_t{XCB_IM_PreeditPosition | XCB_IM_StatusNone},
    std::uint32_t{XCB_IM_PreeditNothing | XCB_IM_StatusNothing},
    std::uint32_t{XCB_IM_PreeditNothing | XCB_IM_StatusNone},
    std::uint32_t{XCB_IM_PreeditNone | XCB_IM_StatusNothing},
    std::uint32_t{XCB_IM_PreeditNone | XCB_IM_StatusNone},
};

// The server's styles from XNQueryInputStyle's value: a count, two bytes
// unused, and that many 32-bit styles, in the connection's byte order (the
// client's own).
std::vector<std::uint32_t> StylesOfValue(std::span<const std::uint8_t> value) {
  std::vector<std::uint32_t> styles;
  if (value.size() < 4) return styles;
  std::uint16_t count = 0;
  std::memcpy(&count, value.data(), sizeof count);
  for (std::size_t i = 0; i < count && 4 + (i + 1) * 4 <= value.size(); ++i) {
    std::uint32_t style = 0;
    std::memcpy(&style, value.data() + 4 + i * 4, sizeof style);
    styles.push_back(style);
  }
  return styles;
}

bool NamesAnInputMethod(const char* modifiers) {
  return modifiers != nullptr && std::strstr(modifiers, "@im=") != nullptr &&
         std::strstr(modifiers, "@im=none") == nullptr;
}

}  // namespace

struct X11InputMethod::Callbacks {
  static X11InputMethod* Self(void* userData) { return static_cast<X11InputMethod*>(userData); }

  static void Open(xcb_xim_t* /*im*/, void* userData) { Self(userData)->Opened(); }

  static void Styles(xcb_xim_t* /*im*/, xcb_im_get_im_values_reply_fr_t* reply, void* userData) {
    std::vector<std::uint32_t> offered;
    if (reply != nullptr) {
      for (std::uint32_t i = 0; i < reply->im_attribute_returned.size; ++i) {
        const xcb_im_ximattribute_fr_t& attribute = reply->im_attribute_returned.items[i];
        const std::vector<std::uint32_t> styles =
            StylesOfValue({attribute.value, attribute.value_length});
        offered.insert(offered.end(), styles.begin(), styles.end());
      }
    }
    std::uint32_t chosen = 0;
    for (const std::uint32_t style : kStyles) {
      if (std::find(offered.begin(), offered.end(), style) != offered.end()) {
        chosen = style;
        break;
      }
    }
    // A server that lists none of them may still take the plainest.
    Self(userData)->ChooseStyle(chosen != 0 ? chosen : kStyles[2]);
  }

  static void Created(xcb_xim_t* /*im*/, xcb_xic_t context, void* userData) {
    Self(userData)->ContextCreated(context);
  }

  static void SetEventMask(xcb_xim_t* /*im*/, xcb_xic_t /*context*/, std::uint32_t forwardMask,
                           std::uint32_t /*synchronousMask*/, void* userData) {
    Self(userData)->m_forwardMask = forwardMask;
  }

  static void ForwardEvent(xcb_xim_t* /*im*/, xcb_xic_t /*context*/, xcb_key_press_event_t* event,
                           void* userData) {
    X11InputMethod* self = Self(userData);
    if (event != nullptr && self->m_forward) self->m_forward(*event);
  }

  static void CommitString(xcb_xim_t* /*im*/, xcb_xic_t /*context*/, std::uint32_t flag, char* text,
                           std::uint32_t length, std::uint32_t* /*keysyms*/,
                           std::size_t /*keysymCount*/, void* userData) {
    if ((flag & XCB_XIM_LOOKUP_CHARS) != 0 && text != nullptr) {
      Self(userData)->Committed(text, length);
    }
  }

  static void Disconnected(xcb_xim_t* /*im*/, void* userData) { Self(userData)->Disconnected(); }

  // The preedit and status are the server's to draw: their callbacks stay empty.
  static xcb_xim_im_callback Table() {
    xcb_xim_im_callback table{};
    table.set_event_mask = &SetEventMask;
    table.forward_event = &ForwardEvent;
    table.commit_string = &CommitString;
    table.disconnected = &Disconnected;
    return table;
  }
};

std::unique_ptr<X11InputMethod> X11InputMethod::Create(xcb_connection_t* connection, int screen,
                                                       xcb_window_t window) {
  // No input method named: nothing is loaded, asked or watched.
  if (!NamesAnInputMethod(std::getenv("XMODIFIERS"))) return nullptr;
  xcb_compound_text_init();
  xcb_xim_t* im = xcb_xim_create(connection, screen, nullptr);
  if (im == nullptr) return nullptr;
  std::unique_ptr<X11InputMethod> method(new X11InputMethod(im, window));
  static const xcb_xim_im_callback kCallbacks = Callbacks::Table();
  xcb_xim_set_im_callback(im, &kCallbacks, method.get());
  xcb_xim_set_use_compound_text(im, true);
  xcb_xim_set_use_utf8_string(im, true);
  // With the server named but not running there is no input method; one
  // that stops later is reconnected when it comes back.
  if (!xcb_xim_open(im, &Callbacks::Open, true, method.get())) return nullptr;
  return method;
}

X11InputMethod::X11InputMethod(xcb_xim_t* im, xcb_window_t window) : m_im(im), m_window(window) {}

X11InputMethod::~X11InputMethod() {
  if (m_context != 0) xcb_xim_destroy_ic(m_im, m_context, nullptr, nullptr);
  xcb_xim_close(m_im);
  xcb_xim_destroy(m_im);
}

void X11InputMethod::SetCallbacks(Commit commit, Forward forward) {
  m_commit = std::move(commit);
  m_forward = std::move(forward);
}

void X11InputMethod::Opened() {
  m_context = 0;
  xcb_xim_get_im_values(m_im, &Callbacks::Styles, this, XCB_XIM_XNQueryInputStyle, nullptr);
}

void X11InputMethod::ChooseStyle(std::uint32_t style) {
  m_style = style;
  const xcb_point_t spot = m_spot.value_or(xcb_point_t{0, 0});
  m_serverSpot = spot;
  if ((style & XCB_IM_PreeditPosition) != 0) {
    xcb_xim_nested_list preedit =
        xcb_xim_create_nested_list(m_im, XCB_XIM_XNSpotLocation, &spot, nullptr);
    xcb_xim_create_ic(m_im, &Callbacks::Created, this, XCB_XIM_XNInputStyle, &m_style,
                      XCB_XIM_XNClientWindow, &m_window, XCB_XIM_XNFocusWindow, &m_window,
                      XCB_XIM_XNPreeditAttributes, &preedit, nullptr);
    std::free(preedit.data);  // the library's allocation
  } else {
    xcb_xim_create_ic(m_im, &Callbacks::Created, this, XCB_XIM_XNInputStyle, &m_style,
                      XCB_XIM_XNClientWindow, &m_window, XCB_XIM_XNFocusWindow, &m_window, nullptr);
  }
}

void X11InputMethod::ContextCreated(std::uint16_t context) {
  m_context = context;
  if (m_context == 0) return;  // refused: keys stay the program's own
  if (m_focused) xcb_xim_set_ic_focus(m_im, m_context);
  SendSpot();  // the caret may have moved while the server made the context
}

void X11InputMethod::Committed(const char* text, std::uint32_t length) {
  std::string utf8;
  if (xcb_xim_get_encoding(m_im) == XCB_XIM_UTF8_STRING) {
    utf8.assign(text, length);
  } else {
    std::size_t utf8Length = 0;
    char* converted = xcb_compound_text_to_utf8(text, length, &utf8Length);
    if (converted == nullptr) return;  // not compound text: nothing to type
    utf8.assign(converted, utf8Length);
    std::free(converted);  // the library's allocation
  }
  if (!utf8.empty() && m_commit) m_commit(std::move(utf8));
}

void X11InputMethod::Disconnected() {
  m_context = 0;
  m_serverSpot.reset();
}

bool X11InputMethod::Filter(const xcb_generic_event_t* event) {
  // The library reads the protocol's client messages and properties; it
  // does not change the event.
  if (xcb_xim_filter_event(m_im, const_cast<xcb_generic_event_t*>(event))) return true;
  const std::uint8_t type = event->response_type & 0x7fU;
  if (m_context == 0 || (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)) return false;
  const std::uint32_t mask =
      type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
  if ((m_forwardMask & mask) == 0) return false;
  // Key press and release events have the same layout. (xcb-imdkit 1.0.4
  // keeps 80 bytes of each key it forwards; later versions do not.)
  xcb_key_press_event_t key = *reinterpret_cast<const xcb_key_press_event_t*>(event);
  return xcb_xim_forward_event(m_im, m_context, &key);
}

void X11InputMethod::Focus(bool in) {
  if (m_focused == in) return;
  m_focused = in;
  if (m_context == 0) return;
  if (in) {
    xcb_xim_set_ic_focus(m_im, m_context);
  } else {
    xcb_xim_unset_ic_focus(m_im, m_context);
  }
}

void X11InputMethod::SetCaret(TRect caretInClient) {
  const auto clamp16 = [](int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
  };
  const xcb_point_t spot{clamp16(caretInClient.Left), clamp16(caretInClient.Bottom)};
  if (m_spot && m_spot->x == spot.x && m_spot->y == spot.y) return;
  m_spot = spot;
  SendSpot();
}

void X11InputMethod::SendSpot() {
  if (m_context == 0 || !m_spot || (m_style & XCB_IM_PreeditPosition) == 0) return;
  if (m_serverSpot && m_serverSpot->x == m_spot->x && m_serverSpot->y == m_spot->y) return;
  m_serverSpot = m_spot;
  xcb_xim_nested_list preedit =
      xcb_xim_create_nested_list(m_im, XCB_XIM_XNSpotLocation, &*m_spot, nullptr);
  xcb_xim_set_ic_values(m_im, m_context, nullptr, nullptr, XCB_XIM_XNPreeditAttributes, &preedit,
                        nullptr);
  std::free(preedit.data);  // the library's allocation
}

}  // namespace mp
