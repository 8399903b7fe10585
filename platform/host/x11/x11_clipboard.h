// The clipboard and the primary selection on X11, both ways.
//
// Copying: the window owns the selection and answers other clients'
// requests as they come in the loop: TARGETS, UTF8_STRING, STRING and TEXT;
// a text larger than a megabyte (or the server's request limit) goes in pieces
// (INCR), each when the requestor has taken the last. A request naming no
// window is refused; one whose window is gone, or that never takes its
// pieces, costs an X error the host drops, never the program.
//
// Pasting: another client's text is read at once, whole or in pieces
// (selection_transfer.h), waiting at most a second for each answer and ten
// for the whole; what else arrives meanwhile stays in order for the loop.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <list>
#include <optional>
#include <string>

#include "platform/host/host.h"
#include "platform/host/x11/x11_connection.h"
#include "platform/host/x11/x11_events.h"

namespace mp {

class X11Clipboard {
 public:
  // `window` owns what the program copies; both must outlive this.
  X11Clipboard(const X11Connection& connection, X11Events& events, xcb_window_t window);
  ~X11Clipboard();
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  // The selection's text: the program's own where it owns it, another
  // client's read now, asked at the X time `time` of the input that wants
  // it; nothing where there is none to be had.
  std::optional<std::string> Text(Selection which, xcb_timestamp_t time);
  // Takes the selection for `text`, at the X time `time` of the input that
  // asked for it (CurrentTime when unknown).
  void SetText(Selection which, const std::string& text, xcb_timestamp_t time);

  // The loop's events that concern the selections; true when `event` was one.
  bool Handle(const xcb_generic_event_t* event);

 private:
  struct Outgoing;  // a text going out in pieces
  void Answer(const xcb_selection_request_event_t& request);
  bool SendPiece(const xcb_property_notify_event_t& change);
  [[nodiscard]] xcb_atom_t AtomOf(Selection which) const;
  std::string* OwnText(xcb_atom_t selection);
  std::optional<std::string> Read(xcb_atom_t selection, xcb_timestamp_t time);

  const X11Connection* m_connection;
  X11Events* m_events;
  xcb_window_t m_window;
  xcb_window_t m_reader = XCB_NONE;        // a window of our own that another owner writes to
  std::optional<std::string> m_clipboard;  // what the program owns, while it does
  std::optional<std::string> m_primary;
  std::list<Outgoing> m_outgoing;
  std::size_t m_pieceBytes;  // the largest property written at once
};

}  // namespace mp
