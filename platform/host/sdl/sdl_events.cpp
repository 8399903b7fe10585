#include "platform/host/sdl/sdl_events.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <cmath>

#include "platform/host/sdl/sdl_keys.h"

namespace mp {

namespace {

std::optional<TMouseButton> ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return mbLeft;
    case SDL_BUTTON_RIGHT: return mbRight;
    case SDL_BUTTON_MIDDLE: return mbMiddle;
    default: return std::nullopt;  // the side buttons have no platform meaning
  }
}

HostEvent OfType(HostEvent::Type type) {
  HostEvent e;
  e.type = type;
  return e;
}

// Whole notches out of `rest`, which keeps the fraction left over. A turn
// beyond any wheel's is held to kMaxNotches, so no value can overflow.
int TakeNotches(double& rest) {
  constexpr double kMaxNotches = 1000;
  rest = std::clamp(rest, -kMaxNotches, kMaxNotches);
  const double whole = std::trunc(rest);
  rest -= whole;
  return static_cast<int>(whole);
}

}  // namespace

std::optional<HostEvent> SdlEventTranslator::TranslateWheel(const SDL_MouseWheelEvent& event) {
  if (m_windowId != 0 && event.windowID != m_windowId) return std::nullopt;
  // A flipped wheel reports the other way round; the program's notches are
  // always away from the user and to the right.
  const double sign = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
  // NaN and infinities come to nothing.
  const auto finite = [](float v) { return std::isfinite(v) ? double{v} : 0.0; };
  m_wheelRestX += sign * finite(event.preciseX);
  m_wheelRestY += sign * finite(event.preciseY);
  HostEvent e = Mouse(HostEvent::Type::Wheel, event.mouseX, event.mouseY);
  e.wheelX = TakeNotches(m_wheelRestX);
  e.wheelY = TakeNotches(m_wheelRestY);
  if (e.wheelX == 0 && e.wheelY == 0) return std::nullopt;
  return e;
}

HostEvent SdlEventTranslator::Mouse(HostEvent::Type type, int x, int y) const {
  HostEvent e = OfType(type);
  const TPoint pixel = m_scale.ToPixels(TPoint{x, y});
  e.x = pixel.X;
  e.y = pixel.Y;
  e.mods = m_mods;
  return e;
}

std::optional<HostEvent> SdlEventTranslator::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: return Mouse(HostEvent::Type::MouseMove, event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const std::optional<TMouseButton> button = ButtonFromSdl(event.button.button);
      if (!button) return std::nullopt;
      HostEvent e = Mouse(
          event.type == SDL_MOUSEBUTTONDOWN ? HostEvent::Type::MouseDown : HostEvent::Type::MouseUp,
          event.button.x, event.button.y);
      e.button = *button;
      return e;
    }
    case SDL_MOUSEWHEEL: return TranslateWheel(event.wheel);
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      m_mods = ModsFromSdl(event.key.keysym.mod);
      m_chordMods = ChordModsFromSdl(event.key.keysym.mod);
      const Key key = KeyFromSdl(event.key.keysym);
      if (key == Key::None) return std::nullopt;
      HostEvent e =
          OfType(event.type == SDL_KEYDOWN ? HostEvent::Type::KeyDown : HostEvent::Type::KeyUp);
      e.key = key;
      e.repeat = event.type == SDL_KEYDOWN && event.key.repeat != 0;
      e.mods = m_mods;
      return e;
    }
    case SDL_TEXTINPUT: {
      HostEvent e = OfType(HostEvent::Type::Text);
      e.text = event.text.text;  // SDL ends it with a NUL within its buffer
      // The text of a Ctrl chord under a non-Latin layout ("ф" for Ctrl+A
      // under a Russian one) comes with the chord, so the window can drop it.
      e.mods = m_chordMods;
      if (e.text.empty()) return std::nullopt;
      return e;
    }
    case SDL_WINDOWEVENT: return TranslateWindowEvent(event.window);
    case SDL_QUIT: return OfType(HostEvent::Type::Close);
    default: return std::nullopt;
  }
}

std::optional<HostEvent> SdlEventTranslator::TranslateWindowEvent(const SDL_WindowEvent& event) {
  if (m_windowId != 0 && event.windowID != m_windowId) return std::nullopt;
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:  // follows every resize, the user's and ours
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return OfType(HostEvent::Type::Geometry);
    case SDL_WINDOWEVENT_EXPOSED: return OfType(HostEvent::Type::Expose);
    case SDL_WINDOWEVENT_LEAVE: return OfType(HostEvent::Type::MouseLeave);
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Keys may have gone down or up while another window had the keyboard.
      m_mods = ModsFromSdl(static_cast<Uint16>(SDL_GetModState()));
      m_chordMods = ChordModsFromSdl(static_cast<Uint16>(SDL_GetModState()));
      return OfType(HostEvent::Type::Activate);
    case SDL_WINDOWEVENT_FOCUS_LOST: return OfType(HostEvent::Type::Deactivate);
    case SDL_WINDOWEVENT_CLOSE: return OfType(HostEvent::Type::Close);
    default: return std::nullopt;
  }
}

}  // namespace mp
