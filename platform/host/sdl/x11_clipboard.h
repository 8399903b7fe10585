// The clipboard on X11, where SDL 2 falls short of large texts both ways.
//
// Pasting: SDL 2.26 asks the clipboard's owner for its text and takes only
// an answer that comes whole. An owner sends a text larger than it cares to
// put in one request in pieces instead (the ICCCM's INCR transfer: xclip
// does so from 1 MiB on), and SDL then returns nothing. So the host reads
// another client's text itself, whole or in pieces, on the program's own X
// connection; the text SDL put on the clipboard, SDL reads back itself.
//
// Copying: SDL hands the text it owns to the X server in one request, and a
// text larger than the server's request limit (16 MiB less a few bytes with
// the big-requests extension) makes an X error that ends the program. So
// the host asks how much one request can carry before it hands SDL a text.
//
// The answers come as events on the program's connection, which the pointer
// reads too: both take theirs from one reader (x11_events.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "platform/host/sdl/x11_events.h"

namespace mp {

class X11Clipboard {
 public:
  // `connection`: the program's own Display*, whose events `events` reads;
  // `sdlDisplay`: SDL's, the one that owns the clipboard after SDL was given
  // a text. All must outlive this.
  X11Clipboard(void* connection, X11Events& events, void* sdlDisplay);

  // The longest text SDL can put on the clipboard.
  [[nodiscard]] std::size_t MaxTextBytes() const;
  // SDL has just been given the clipboard's text: its window owns it now.
  void NoteSdlOwns();
  // Whether another client owns the clipboard, and so its text is Read()'s.
  [[nodiscard]] bool OwnedElsewhere() const;
  // The owner's text as UTF-8, or nothing when it has none to give, stops
  // answering for longer than a second, or sends a text without end.
  [[nodiscard]] std::optional<std::string> Read() const;

 private:
  // Waits for the owner's answer to `window`, at most a second and not past
  // `giveUp`: whether it has converted the selection (and into a property or
  // None), or put a new value of m_property.
  [[nodiscard]] std::optional<unsigned long> WaitForConversion(
      unsigned long window, std::chrono::steady_clock::time_point giveUp) const;
  [[nodiscard]] bool WaitForNewValue(unsigned long window,
                                     std::chrono::steady_clock::time_point giveUp) const;
  // Reads and deletes m_property of `window`: its type and its bytes, or
  // None for a value longer than `maxBytes`.
  [[nodiscard]] std::pair<unsigned long, std::string> TakeProperty(unsigned long window,
                                                                   std::size_t maxBytes) const;
  // The text whole or in pieces, or nothing once the owner stops answering
  // or sends more, or for longer, than any paste is given.
  [[nodiscard]] std::optional<std::string> Receive(unsigned long window) const;

  void* m_display;  // Display*, the program's own
  X11Events* m_events;
  void* m_sdlDisplay;  // Display*, SDL's
  unsigned long m_clipboard;
  unsigned long m_utf8;
  unsigned long m_incr;
  unsigned long m_property;      // where the owner puts the text for us
  unsigned long m_sdlOwner = 0;  // SDL's window, once it has owned the clipboard
};

}  // namespace mp
