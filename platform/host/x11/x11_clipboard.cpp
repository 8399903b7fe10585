#include "platform/host/x11/x11_clipboard.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/host/x11/selection_transfer.h"

namespace mp {

namespace {

using Clock = std::chrono::steady_clock;

// How long the owner may take over each answer.
constexpr std::chrono::milliseconds kAnswerTimeout{1000};
// The whole transfer's bound in time, and in size: an owner that sends
// pieces without end would hold the window and grow the text for ever.
// 64 MiB is far beyond any text the program's fields are for.
constexpr std::chrono::seconds kTransferTimeout{10};
constexpr std::size_t kMaxPastedBytes = std::size_t{64} << 20U;
// A requestor that takes no piece for this long is given up.
constexpr std::chrono::seconds kPieceTimeout{5};
constexpr std::uint8_t kBytes = 8;
// What a ChangeProperty request carries besides its data, a big request 4 bytes more.
constexpr std::size_t kChangePropertyHeader = 24 + 4;
// Texts up to this go whole, longer ones in pieces of it.
constexpr std::size_t kLargestPiece = std::size_t{1} << 20U;
constexpr std::uint8_t kLongs = 32;
constexpr unsigned char kAsciiEnd = 0x80;
constexpr unsigned char kLatin1End = 0xC4;  // lead bytes past this name code points above 0xFF

// UTF-8 as Latin-1 for the old STRING target: what it cannot hold becomes '?'.
std::string Latin1FromUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < kAsciiEnd) {
      out += text[i];
    } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < text.size()) {
      out += static_cast<char>(((byte & 0x03U) << 6U) |
                               (static_cast<unsigned char>(text[i + 1]) & 0x3FU));
      ++i;
    } else if ((byte & 0xC0U) == 0xC0U || byte >= kLatin1End) {
      out += '?';
    }
    // continuation bytes of a character already replaced are skipped
  }
  return out;
}

Clock::time_point AnswerDeadline(Clock::time_point giveUp) {
  return std::min(Clock::now() + kAnswerTimeout, giveUp);
}

}  // namespace

struct X11Clipboard::Outgoing {
  xcb_window_t requestor = XCB_NONE;
  xcb_atom_t property = XCB_NONE;
  xcb_atom_t type = XCB_NONE;
  std::string bytes;
  std::size_t sent = 0;
  bool ended = false;  // the empty piece is sent
  Clock::time_point lastMove;
};

X11Clipboard::X11Clipboard(const X11Connection& connection, X11Events& events, xcb_window_t window)
    : m_connection(&connection), m_events(&events), m_window(window) {
  // In units of 4 bytes; xcb has the big requests' limit where the server has them.
  const std::size_t requestBytes =
      std::size_t{xcb_get_maximum_request_length(connection.Get())} * 4;
  m_pieceBytes = std::min(requestBytes - kChangePropertyHeader, kLargestPiece);
}

X11Clipboard::~X11Clipboard() {
  if (m_reader != XCB_NONE) xcb_destroy_window(m_connection->Get(), m_reader);
}

xcb_atom_t X11Clipboard::AtomOf(Selection which) const {
  return which == Selection::Primary ? xcb_atom_t{XCB_ATOM_PRIMARY}
                                     : m_connection->Atoms().clipboard;
}

std::string* X11Clipboard::OwnText(xcb_atom_t selection) {
  std::optional<std::string>& own = selection == XCB_ATOM_PRIMARY ? m_primary : m_clipboard;
  if (selection != XCB_ATOM_PRIMARY && selection != m_connection->Atoms().clipboard) return nullptr;
  return own ? &*own : nullptr;
}

void X11Clipboard::SetText(Selection which, const std::string& text, xcb_timestamp_t time) {
  const xcb_atom_t selection = AtomOf(which);
  (which == Selection::Primary ? m_primary : m_clipboard) = text;
  xcb_set_selection_owner(m_connection->Get(), m_window, selection, time);
  m_connection->Flush();
}

std::optional<std::string> X11Clipboard::Text(Selection which, xcb_timestamp_t time) {
  const xcb_atom_t selection = AtomOf(which);
  if (const std::string* own = OwnText(selection)) return *own;
  return Read(selection, time);
}

std::optional<std::string> X11Clipboard::Read(xcb_atom_t selection, xcb_timestamp_t time) {
  xcb_connection_t* c = m_connection->Get();
  const X11Atoms& atoms = m_connection->Atoms();
  if (m_reader == XCB_NONE) {
    m_reader = xcb_generate_id(c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_reader, m_connection->Root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
  }
  const xcb_window_t reader = m_reader;
  const xcb_atom_t property = atoms.selectionProperty;
  // A late answer to an earlier paste, given up on, is not this one's: the
  // answer names the time it was asked at.
  const auto answerOfReader = [reader](const xcb_generic_event_t* e) {
    return X11EventType(e) == XCB_SELECTION_NOTIFY &&
           reinterpret_cast<const xcb_selection_notify_event_t*>(e)->requestor == reader;
  };
  while (m_events->Take(answerOfReader, Clock::now())) continue;
  xcb_delete_property(c, reader, property);
  xcb_convert_selection(c, reader, selection, atoms.utf8String, property, time);
  const Clock::time_point giveUp = Clock::now() + kTransferTimeout;
  SelectionTransfer transfer(kMaxPastedBytes);
  const auto changesOfReader = [reader, property](const xcb_generic_event_t* e) {
    if (X11EventType(e) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(e);
    return change->window == reader && change->atom == property;
  };
  const X11Event answer = m_events->Take(
      [&answerOfReader, selection, time](const xcb_generic_event_t* e) {
        if (!answerOfReader(e)) return false;
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
        // An owner that answers with no time is taken at its word.
        return notify->selection == selection &&
               (notify->time == time || time == XCB_CURRENT_TIME ||
                notify->time == XCB_CURRENT_TIME);
      },
      AnswerDeadline(giveUp));
  if (answer == nullptr) return std::nullopt;
  transfer.Converted(
      reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get())->property != XCB_NONE);
  // The owner's writing of the property came before its answer: that news is old.
  while (m_events->Take(changesOfReader, Clock::now())) continue;
  const auto kindOf = [&atoms](xcb_atom_t type) {
    if (type == atoms.utf8String) return SelectionTransfer::Kind::Utf8;
    if (type == XCB_ATOM_STRING) return SelectionTransfer::Kind::Latin1;
    if (type == atoms.incr) return SelectionTransfer::Kind::Incr;
    return SelectionTransfer::Kind::Other;
  };
  while (!transfer.Finished()) {
    // One unit more than the transfer takes shows a value that is too long.
    const std::size_t want = std::min<std::size_t>(transfer.BytesLeft() + 4, UINT32_MAX - 4);
    const auto cookie = xcb_get_property(c, 1, reader, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                         static_cast<std::uint32_t>(want / 4 + 1));
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (reply == nullptr) {
      m_connection->EndIfLost();
      return std::nullopt;
    }
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    const auto length = static_cast<std::size_t>(std::max(0, xcb_get_property_value_length(reply)));
    const std::size_t bytes = reply->format == kLongs ? length * 4 : length;
    transfer.Value(kindOf(reply->type), reply->format, std::string_view(data, bytes),
                   reply->bytes_after == 0);
    std::free(reply);
    if (transfer.Finished()) break;
    // Taking the value asked for the next piece; it comes as a new value.
    const Clock::time_point deadline = AnswerDeadline(giveUp);
    bool newValue = false;
    while (const X11Event e = m_events->Take(changesOfReader, deadline)) {
      if (reinterpret_cast<const xcb_property_notify_event_t*>(e.get())->state ==
          XCB_PROPERTY_NEW_VALUE) {
        newValue = true;
        break;
      }
    }
    if (!newValue) transfer.TimedOut();
  }
  xcb_delete_property(c, reader, property);
  m_connection->Flush();
  return transfer.Text();
}

bool X11Clipboard::Handle(const xcb_generic_event_t* event) {
  switch (X11EventType(event)) {
    case XCB_SELECTION_REQUEST:
      Answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
      return true;
    case XCB_SELECTION_CLEAR: {
      const auto& clear = *reinterpret_cast<const xcb_selection_clear_event_t*>(event);
      if (clear.owner != m_window) return false;
      if (clear.selection == XCB_ATOM_PRIMARY) m_primary.reset();
      if (clear.selection == m_connection->Atoms().clipboard) m_clipboard.reset();
      return true;
    }
    case XCB_PROPERTY_NOTIFY:
      return SendPiece(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
    default: return false;
  }
}

void X11Clipboard::Answer(const xcb_selection_request_event_t& request) {
  xcb_connection_t* c = m_connection->Get();
  const X11Atoms& atoms = m_connection->Atoms();
  // An old client names no property: the target is the property then.
  const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
  bool given = false;
  const std::string* text = request.owner == m_window ? OwnText(request.selection) : nullptr;
  if (request.requestor == XCB_NONE) return;  // nobody to answer
  if (text != nullptr && request.target == atoms.targets) {
    const xcb_atom_t targets[] = {atoms.targets, atoms.utf8String, XCB_ATOM_STRING, atoms.text};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM,
                        kLongs, static_cast<std::uint32_t>(std::size(targets)), targets);
    given = true;
  } else if (text != nullptr &&
             (request.target == atoms.utf8String || request.target == atoms.text ||
              request.target == XCB_ATOM_STRING)) {
    const bool latin1 = request.target == XCB_ATOM_STRING;
    std::string bytes = latin1 ? Latin1FromUtf8(*text) : *text;
    const xcb_atom_t type = latin1 ? xcb_atom_t{XCB_ATOM_STRING} : atoms.utf8String;
    if (bytes.size() <= m_pieceBytes) {
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, type, kBytes,
                          static_cast<std::uint32_t>(bytes.size()), bytes.data());
    } else {
      // In pieces: the requestor deletes the property to ask for the next.
      const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
      xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &events);
      const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, atoms.incr, kLongs,
                          1, &size);
      m_outgoing.push_back(
          {request.requestor, property, type, std::move(bytes), 0, false, Clock::now()});
    }
    given = true;
  }
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = given ? property : XCB_NONE;
  // A requestor already gone makes an error, dropped in the loop.
  xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
  m_connection->Flush();
}

bool X11Clipboard::SendPiece(const xcb_property_notify_event_t& change) {
  const Clock::time_point now = Clock::now();
  // Requestors that stopped taking pieces are given up.
  m_outgoing.remove_if([now](const Outgoing& o) { return now - o.lastMove > kPieceTimeout; });
  if (change.state != XCB_PROPERTY_DELETE) return false;
  const auto it = std::find_if(m_outgoing.begin(), m_outgoing.end(), [&](const Outgoing& o) {
    return o.requestor == change.window && o.property == change.atom;
  });
  if (it == m_outgoing.end()) return false;
  xcb_connection_t* c = m_connection->Get();
  const std::size_t count = std::min(m_pieceBytes, it->bytes.size() - it->sent);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, it->requestor, it->property, it->type, kBytes,
                      static_cast<std::uint32_t>(count), it->bytes.data() + it->sent);
  it->sent += count;
  it->lastMove = now;
  if (count == 0) {
    // The empty piece ends the text; the requestor's window is its own again.
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(c, it->requestor, XCB_CW_EVENT_MASK, &none);
    m_outgoing.erase(it);
  }
  m_connection->Flush();
  return true;
}

}  // namespace mp
