// What only a real window delivers: characters of other layouts, keys that
// scripts cannot name, text of Ctrl chords, modifiers that changed while
// another window had the keyboard, and pointer moves outside the window.
#include "platform/record/event_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mp {
namespace {

// A window as shown, and the script of what it receives.
class Window {
 public:
  // The script is told of the window before any event, as it would be when really shown. The
  // client size of 854 x 601 is what the pointer tests below measure against.
  Window() {
    m_geometry.outer = TRect::FromSize(192, 140, 870, 640);
    m_geometry.client = {854, 601};
    m_script.Shown(m_geometry);
  }

  // The lines for a run of events, each settling a key press held back.
  std::vector<std::string> Lines(const std::vector<HostEvent>& events, bool captured = false) {
    std::vector<std::string> lines;
    for (const HostEvent& e : events) {
      // A key press may be held back until the next event shows what it typed. When settling it
      // uses up that event as well, the event must not be translated a second time; otherwise it
      // still goes through Translate.
      if (m_script.AwaitsText() && m_script.SettleKeyPress(&e, lines)) continue;
      m_script.Translate(e, captured, m_geometry, lines);
    }
    // No event follows the last one, so a press still held back is settled with null; without this
    // its line would be missing.
    m_script.SettleKeyPress(nullptr, lines);
    return lines;
  }

  static HostEvent KeyEvent(HostEvent::Type type, mp::Key key, unsigned mods = 0) {
    HostEvent e;
    e.type = type;
    e.key = key;
    e.mods = mods;
    return e;
  }
  static HostEvent TextEvent(const std::string& text, unsigned mods = 0) {
    HostEvent e;
    e.type = HostEvent::Type::Text;
    e.text = text;
    e.mods = mods;
    return e;
  }
  // The button is not set and keeps its default, which the expected lines name as left.
  static HostEvent MouseEvent(HostEvent::Type type, int x, int y, unsigned mods = 0) {
    HostEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.mods = mods;
    return e;
  }

 private:
  WindowGeometry m_geometry;
  EventScript m_script;
};

// This function hides the type of the same name, so the parameter has to be written mp::Key.
// Key::A still works, because a name before :: is looked up among types and namespaces only.
HostEvent Key(HostEvent::Type type, mp::Key key, unsigned mods = 0) {
  return Window::KeyEvent(type, key, mods);
}
HostEvent Text(const std::string& text, unsigned mods = 0) {
  return Window::TextEvent(text, mods);
}
HostEvent Mouse(HostEvent::Type type, int x, int y, unsigned mods = 0) {
  return Window::MouseEvent(type, x, y, mods);
}

using T = HostEvent::Type;

// What a press becomes depends on the text after it, and its release must share its fate: Q
// followed by "a" gives only "type a", with no "keyup Q" left over.
TEST(EventScript, KeysTypeWhatTheRealLayoutTyped) {
  struct Case {
    const char* what;
    std::vector<HostEvent> events;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"the US character comes with its key",
       {Key(T::KeyDown, Key::A), Text("a"), Key(T::KeyUp, Key::A)},
       {"keydown A", "keyup A"}},
      {"another layout's character comes alone, and its key is left out",
       {Key(T::KeyDown, Key::Q), Text("a"), Key(T::KeyUp, Key::Q)},
       {"type a"}},
      {"a key that typed nothing is left out",
       {Key(T::KeyDown, Key::D1), Key(T::KeyUp, Key::D1)},
       {}},
      {"keys scripts cannot name are left out, their text is typed",
       {Key(T::KeyDown, Key::Comma), Text(","), Key(T::KeyUp, Key::Comma),
        Key(T::KeyDown, Key::CapsLock), Key(T::KeyUp, Key::CapsLock)},
       {"type ,"}},
      {"a Ctrl chord's text is dropped by the window, so left out",
       {Key(T::KeyDown, Key::Ctrl, kModCtrl), Key(T::KeyDown, Key::V, kModCtrl),
        Text("\xD0\xBC", kModCtrl), Key(T::KeyUp, Key::V, kModCtrl), Key(T::KeyUp, Key::Ctrl)},
       {"keydown ctrl", "keydown V", "keyup V", "keyup ctrl"}},
      {"a release of a key pressed elsewhere is left out",
       {Key(T::KeyUp, Key::Home), Key(T::KeyUp, Key::Shift)},
       {}},
      {"a text from an input method, with its escapes",
       {Text(" \xE2\x82\xAC\t")},
       {"type \\s\xE2\x82\xAC\\t"}},
  };
  for (const Case& c : cases) {
    // Each row gets a new window, so no held key or modifier reaches the next one.
    EXPECT_EQ(Window().Lines(c.events), c.lines) << c.what;
  }
}

// No Shift press is seen, only a button event that carries Shift, so "keydown shift" must come
// first. The release carries none, so "keyup shift" precedes "up left"; the pointer has not moved,
// so there is no second "move". For Tab, both missing modifiers go into a single chord.
TEST(EventScript, ModifiersHeldElsewhereArePressedForTheEventsThatCarryThem) {
  EXPECT_EQ(Window().Lines({Mouse(T::MouseDown, 10, 20, kModShift), Mouse(T::MouseUp, 10, 20),
                            Key(T::KeyDown, Key::Tab, kModShift | kModCtrl)}),
            (std::vector<std::string>{"keydown shift", "move 10 20", "down left", "keyup shift",
                                      "up left", "keydown shift+ctrl+Tab"}));
}

// Valid positions run from 0 to 853 and from 0 to 600, so 854 is the first one outside and 853,
// 600 is the last corner inside.
TEST(EventScript, PointerOutsideTheWindowCountsOnlyWhileCaptured) {
  EXPECT_EQ(Window().Lines({Mouse(T::MouseMove, -5, 30), Mouse(T::MouseMove, 854, 0),
                            Mouse(T::MouseMove, 853, 600)}),
            (std::vector<std::string>{"move 853 600"}));
  // With the pointer captured, the same -5 that was dropped above is written as it is.
  EXPECT_EQ(Window().Lines({Mouse(T::MouseMove, -5, 30)}, true),
            (std::vector<std::string>{"move -5 30"}));
}

}  // namespace
}  // namespace mp
