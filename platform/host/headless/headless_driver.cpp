/*
 * Turns scripted user actions into host events and runs the application on each one before
 * returning. Mouse and key calls end in Post, which queues the event on the host and pumps the
 * application, so a caller sees the effects as soon as the call is back. The pointer place and the
 * held modifiers persist between calls and go into the events that follow.
 */
#include "platform/host/headless/headless_driver.h"

#include <algorithm>

#include "platform/graphics/utf8.h"

namespace mp {

void HeadlessDriver::Post(HostEvent e) {
  // Replaces any modifiers the caller put in the event; KeyDown and KeyUp therefore set m_mods
  // first.
  e.mods = m_mods;
  m_host.Post(std::move(e));
  Pump();
}

void HeadlessDriver::PostMouse(HostEvent::Type type, TMouseButton button) {
  HostEvent e;
  e.type = type;
  e.x = m_pointer.X;
  e.y = m_pointer.Y;
  e.button = button;
  Post(e);
}

void HeadlessDriver::MoveTo(int x, int y) {
  m_pointer = {x, y};
  PostMouse(HostEvent::Type::MouseMove, mbLeft);
}

void HeadlessDriver::Press(TMouseButton button) {
  PostMouse(HostEvent::Type::MouseDown, button);
}

void HeadlessDriver::Release(TMouseButton button) {
  PostMouse(HostEvent::Type::MouseUp, button);
}

void HeadlessDriver::Click(TMouseButton button, int x, int y) {
  MoveTo(x, y);
  Press(button);
  Release(button);
}

char32_t HeadlessDriver::PrintableFor(Key key, bool shift) {
  if (IsLetterKey(key)) {
    // Letter codes are consecutive: Key::C with shift gives 'A' + (67 - 65), which is 'C'.
    return static_cast<char32_t>((shift ? 'A' : 'a') + (KeyCode(key) - KeyCode(Key::A)));
  }
  if (IsDigitKey(key)) {
    // Indexed by digit, so its order must stay 0 to 9: shift with D2 picks '@'.
    static constexpr char kShifted[] = ")!@#$%^&*(";
    const int d = KeyCode(key) - KeyCode(Key::D0);
    return shift ? static_cast<char32_t>(kShifted[d]) : static_cast<char32_t>('0' + d);
  }
  if (key == Key::Space) return U' ';
  return 0;
}

void HeadlessDriver::KeyDown(Key key, unsigned mods, bool repeat) {
  // The given modifiers hold for this key's events only; those set by SetHeldMods come back at the
  // end.
  const unsigned saved = m_mods;
  m_mods = mods;
  HostEvent e;
  e.type = HostEvent::Type::KeyDown;
  e.key = key;
  e.repeat = repeat;
  Post(e);
  // Ctrl and Alt combinations type nothing printable.
  if ((mods & (kModCtrl | kModAlt)) == 0) {
    if (const char32_t ch = PrintableFor(key, (mods & kModShift) != 0)) {
      HostEvent t;
      t.type = HostEvent::Type::Text;
      t.text = EncodeUtf8(ch);
      // The application has already handled the KeyDown by now, as Post pumps each event.
      Post(t);
    }
  }
  m_mods = saved;
}

void HeadlessDriver::KeyUp(Key key, unsigned mods) {
  const unsigned saved = m_mods;
  m_mods = mods;
  HostEvent e;
  e.type = HostEvent::Type::KeyUp;
  e.key = key;
  Post(e);
  m_mods = saved;
}

void HeadlessDriver::KeyTap(Key key, unsigned mods) {
  KeyDown(key, mods);
  KeyUp(key, mods);
}

void HeadlessDriver::Type(const std::string& utf8) {
  HostEvent e;
  e.type = HostEvent::Type::Text;
  e.text = utf8;
  Post(e);
}

void HeadlessDriver::Wait(std::int64_t ms) {
  // A negative wait counts as zero, so the clock never runs backwards here.
  const std::int64_t target = m_host.NowMs() + std::max<std::int64_t>(0, ms);
  m_app.AdvanceClockTo(target, [this](std::int64_t now) { m_host.SetNow(now); });
}

}  // namespace mp
