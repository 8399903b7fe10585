// The events a window receives, turned back into the replay commands that
// make the scripted desktop deliver the same events. It keeps the scripted
// desktop's side as a replay will have it (where the pointer is, the
// modifiers and keys held, whether the window is active or minimised) and
// writes only what leads there by the desktop's own rules.
//
// What the program provably ignores is left out: presses of keys the
// scripts cannot name (no control acts on them), the key press of a
// character that a layout other than the US one typed (the character comes
// as `type`; a bare character key does nothing but type), text typed with
// Ctrl or Alt held (the window drops it), the pointer leaving the window and
// exposes (nothing but hover and repaint), and window moves.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace mp {

class EventScript {
 public:
  // The window has been shown with this geometry.
  void Shown(const WindowGeometry& geometry);

  // Appends the lines for `event` to `lines`. `captured`: whether the mouse
  // capture holds as the event arrives; `geometry`: the window's as of the
  // event. A key press whose character is still to come is held back: see
  // AwaitsText.
  void Translate(const HostEvent& event, bool captured, const WindowGeometry& geometry,
                 std::vector<std::string>& lines);

  // The character that the last key press types in a replay, while its line
  // waits to see whether the real window typed the same.
  [[nodiscard]] const std::optional<std::string>& AwaitsText() const { return m_awaitedText; }
  // What followed the held-back key press: true (and its line appended)
  // when `next` is the text it types, which the replay then delivers itself.
  bool SettleKeyPress(const HostEvent* next, std::vector<std::string>& lines);

 private:
  void Mouse(const HostEvent& e, bool captured, const WindowGeometry& g,
             std::vector<std::string>& lines);
  void KeyDown(const HostEvent& e, std::vector<std::string>& lines);
  void KeyUp(const HostEvent& e, std::vector<std::string>& lines);
  void Text(const HostEvent& e, std::vector<std::string>& lines);
  void GeometryChanged(const WindowGeometry& g, std::vector<std::string>& lines);
  void Activation(bool active, std::vector<std::string>& lines);
  // Presses or releases modifier keys until exactly `mods` are held.
  void HoldModifiers(unsigned mods, std::vector<std::string>& lines);

  TPoint m_pointer{0, 0};  // where the replay's pointer is
  unsigned m_heldMods = 0;
  std::set<Key> m_keysDown;
  std::set<Key> m_keysLeftOut;  // held down, but their press was not written
  bool m_active = true;
  WindowState m_state = WindowState::Normal;
  WindowState m_unminimized = WindowState::Normal;
  TSize m_outer;
  TSize m_normalOuter;
  // The held-back key press.
  std::optional<std::string> m_awaitedText;
  std::string m_heldBackLine;
  Key m_heldBackKey = Key::None;
};

}  // namespace mp
