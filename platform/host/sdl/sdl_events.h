// SDL's events become the platform's HostEvent here: mouse input in client
// pixels with the modifier keys held, the wheel in whole notches, keys with their repeat flag,
// typed text, and the window's changes.
#pragma once

#include <SDL_events.h>

#include <optional>

#include "platform/host/host.h"
#include "platform/host/sdl/pixel_scale.h"

namespace mp {

class SdlEventTranslator {
 public:
  // Window events of other windows (a message box's) are left out.
  void SetWindowId(Uint32 id) { m_windowId = id; }
  // SDL's pointer positions are in logical units; the program's in pixels.
  void SetScale(PixelScale scale) { m_scale = scale; }
  // The platform event `event` stands for; nothing for the many that do
  // not concern the window.
  std::optional<HostEvent> Translate(const SDL_Event& event);

 private:
  std::optional<HostEvent> TranslateWindowEvent(const SDL_WindowEvent& event);
  HostEvent Mouse(HostEvent::Type type, int x, int y) const;
  std::optional<HostEvent> TranslateWheel(const SDL_MouseWheelEvent& event);

  Uint32 m_windowId = 0;
  PixelScale m_scale;
  // The modifier keys as of the last key event handled, so a click that
  // follows a key press in the queue sees that key's state.
  unsigned m_mods = 0;
  // Those of them that make the text typed with them a command's (sdl_keys.h).
  unsigned m_chordMods = 0;
  // What a fine-grained wheel or touchpad turned short of a whole notch,
  // per axis, kept for the events that follow.
  double m_wheelRestX = 0;
  double m_wheelRestY = 0;
};

}  // namespace mp
