#include "platform/record/event_script.h"

#include <array>

#include "platform/graphics/utf8.h"
#include "platform/script/script_words.h"

namespace mp {

namespace {

constexpr std::array<Key, 3> kModifierKeys{Key::Shift, Key::Ctrl, Key::Alt};
constexpr unsigned kAllMods = kModShift | kModCtrl | kModAlt;
constexpr unsigned kChordMods = kModCtrl | kModAlt;

// "shift+ctrl+" for the modifiers held with a key press.
std::string ModsPrefix(unsigned mods) {
  std::string prefix;
  for (const Key k : kModifierKeys) {
    if ((mods & ModifierBit(k)) != 0) prefix += *script::NameOfKey(k) + "+";
  }
  return prefix;
}

const char* ButtonName(TMouseButton button) {
  switch (button) {
    case mbRight: return "right";
    case mbMiddle: return "middle";
    case mbLeft: break;
  }
  return "left";
}

TSize SizeOf(const TRect& r) {
  return {r.Width(), r.Height()};
}

std::string Numbers(const char* command, int a, int b) {
  return std::string(command) + " " + std::to_string(a) + " " + std::to_string(b);
}

}  // namespace

void EventScript::Shown(const WindowGeometry& geometry) {
  m_state = geometry.state;
  m_active = m_state != WindowState::Minimized;
  m_unminimized = m_active ? m_state : WindowState::Normal;
  m_outer = SizeOf(geometry.outer);
  m_normalOuter = m_outer;
}

void EventScript::Translate(const HostEvent& e, bool captured, const WindowGeometry& geometry,
                            std::vector<std::string>& lines) {
  switch (e.type) {
    case HostEvent::Type::MouseMove:
    case HostEvent::Type::MouseDown:
    case HostEvent::Type::MouseUp:
    case HostEvent::Type::Wheel: Mouse(e, captured, geometry, lines); break;
    case HostEvent::Type::KeyDown: KeyDown(e, lines); break;
    case HostEvent::Type::KeyUp: KeyUp(e, lines); break;
    case HostEvent::Type::Text: Text(e, lines); break;
    case HostEvent::Type::Activate: Activation(true, lines); break;
    case HostEvent::Type::Deactivate: Activation(false, lines); break;
    case HostEvent::Type::Geometry: GeometryChanged(geometry, lines); break;
    case HostEvent::Type::Close: lines.emplace_back("close"); break;
    case HostEvent::Type::MouseLeave:
    case HostEvent::Type::Expose: break;
  }
}

void EventScript::HoldModifiers(unsigned mods, std::vector<std::string>& lines) {
  // No control acts on a modifier key's own press or release: they change
  // only the modifiers later input carries.
  for (const Key k : kModifierKeys) {
    const unsigned bit = ModifierBit(k);
    if ((m_heldMods & bit) != 0 && (mods & bit) == 0) {
      lines.push_back("keyup " + *script::NameOfKey(k));
    } else if ((m_heldMods & bit) == 0 && (mods & bit) != 0) {
      lines.push_back("keydown " + *script::NameOfKey(k));
    }
  }
  m_heldMods = mods & kAllMods;
}

void EventScript::Mouse(const HostEvent& e, bool captured, const WindowGeometry& g,
                        std::vector<std::string>& lines) {
  // The scripted desktop hands the window the pointer only over its client
  // area or while the capture holds, never while minimised.
  const bool inside = e.x >= 0 && e.y >= 0 && e.x < g.client.Width && e.y < g.client.Height;
  if (m_state == WindowState::Minimized || !(inside || captured)) return;
  HoldModifiers(e.mods, lines);
  const TPoint p{e.x, e.y};
  if (e.type == HostEvent::Type::MouseMove || p != m_pointer) {
    lines.push_back(Numbers("move", e.x, e.y));
    m_pointer = p;
  }
  switch (e.type) {
    case HostEvent::Type::MouseDown:
      m_active = true;  // a press activates the window it goes to
      lines.push_back(std::string("down ") + ButtonName(e.button));
      break;
    case HostEvent::Type::MouseUp:
      lines.push_back(std::string("up ") + ButtonName(e.button));
      break;
    case HostEvent::Type::Wheel: lines.push_back(Numbers("wheel", e.wheelX, e.wheelY)); break;
    default: break;
  }
}

void EventScript::KeyDown(const HostEvent& e, std::vector<std::string>& lines) {
  if (m_keysLeftOut.count(e.key) != 0) return;
  const std::optional<std::string> name = script::NameOfKey(e.key);
  if (!name) return;
  const unsigned bit = ModifierBit(e.key);
  // Modifiers held for this press only go with it; those held that the
  // press lacks are released first.
  HoldModifiers(m_heldMods & e.mods & ~bit, lines);
  const unsigned withKey = (e.mods & kAllMods) & ~m_heldMods & ~bit;
  std::string line = "keydown " + ModsPrefix(withKey) + *name;
  if (bit != 0) {
    m_heldMods |= bit;
    lines.push_back(std::move(line));
    return;
  }
  const unsigned held = m_heldMods | withKey;
  const char32_t ch =
      (held & kChordMods) == 0 ? script::UsKeyboardChar(e.key, (held & kModShift) != 0) : 0;
  if (ch != 0) {
    // The replay types this character with the key; whether the real one
    // did shows with the next event.
    m_awaitedText = EncodeUtf8(ch);
    m_heldBackLine = std::move(line);
    m_heldBackKey = e.key;
    return;
  }
  m_keysDown.insert(e.key);
  lines.push_back(std::move(line));
}

bool EventScript::SettleKeyPress(const HostEvent* next, std::vector<std::string>& lines) {
  if (!m_awaitedText) return false;
  const bool typed = next != nullptr && next->type == HostEvent::Type::Text &&
                     next->text == *m_awaitedText && (next->mods & kChordMods) == 0;
  if (typed) {
    m_keysDown.insert(m_heldBackKey);
    lines.push_back(std::move(m_heldBackLine));
  } else {
    // Another layout's character, or none: the press is left out, and the
    // character comes as what it is.
    m_keysLeftOut.insert(m_heldBackKey);
  }
  m_awaitedText.reset();
  m_heldBackLine.clear();
  m_heldBackKey = Key::None;
  return typed;
}

void EventScript::KeyUp(const HostEvent& e, std::vector<std::string>& lines) {
  // No control reads the modifiers of a release, so none are pressed for it.
  if (m_keysLeftOut.erase(e.key) != 0) return;
  const unsigned bit = ModifierBit(e.key);
  if (bit != 0) {
    if ((m_heldMods & bit) == 0) return;
    m_heldMods &= ~bit;
  } else if (m_keysDown.erase(e.key) == 0) {
    return;  // pressed while another window had the keyboard
  }
  lines.push_back("keyup " + *script::NameOfKey(e.key));
}

void EventScript::Text(const HostEvent& e, std::vector<std::string>& lines) {
  if ((e.mods & kChordMods) != 0 || e.text.empty()) return;
  HoldModifiers(m_heldMods & kModShift, lines);
  lines.push_back("type " + script::EscapeText(e.text));
}

void EventScript::Activation(bool active, std::vector<std::string>& lines) {
  // Activating the active window again, or deactivating an inactive one,
  // changes nothing.
  if (active == m_active) return;
  m_active = active;
  lines.emplace_back(active ? "activate" : "deactivate");
}

void EventScript::GeometryChanged(const WindowGeometry& g, std::vector<std::string>& lines) {
  const TSize outer = SizeOf(g.outer);
  if (g.state != m_state) {
    switch (g.state) {
      case WindowState::Maximized:
        lines.emplace_back("maximize");
        m_unminimized = WindowState::Maximized;
        if (m_state == WindowState::Minimized) m_active = true;
        break;
      case WindowState::Minimized:
        lines.emplace_back("minimize");
        m_unminimized = m_state;
        m_active = false;
        break;
      case WindowState::Normal:
        if (m_state == WindowState::Minimized) {
          lines.emplace_back("restore");  // back to the state it had
          m_active = true;
          if (m_unminimized == WindowState::Maximized) lines.emplace_back("restore");
        } else if (outer != m_normalOuter) {
          lines.push_back(Numbers("resize", outer.Width, outer.Height));
        } else {
          lines.emplace_back("restore");
        }
        m_unminimized = WindowState::Normal;
        break;
    }
  } else if (outer != m_outer) {
    lines.push_back(Numbers("resize", outer.Width, outer.Height));
  }
  m_state = g.state;
  m_outer = outer;
  if (m_state == WindowState::Normal) m_normalOuter = outer;
}

}  // namespace mp
