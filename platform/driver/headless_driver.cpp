/*
 * Turns scripted user actions into HostEvents posted to the headless host, then pumps the
 * application so that each is handled before the next action is judged. The mouse methods first
 * ask Reaches, and the keyboard methods check m_active. Held keys and the pointer position are
 * recorded even when the window gets no event, so later calls start from the user's real
 * situation. Window commands change the host's state before they post the Geometry event that
 * reports it.
 */
#include "platform/driver/headless_driver.h"

#include <algorithm>

#include "platform/graphics/utf8.h"
#include "platform/script/script_words.h"

namespace mp {

void HeadlessDriver::Shown() {
  m_minimized = m_host.Geometry().state == WindowState::Minimized;
  m_active = !m_minimized;
  // A window shown minimised has no earlier state to go back to, so Restore will make it Normal.
  m_unminimized = m_minimized ? WindowState::Normal : m_host.Geometry().state;
}

void HeadlessDriver::Post(HostEvent e, unsigned mods) {
  e.mods = mods;
  m_host.Post(std::move(e));
  Pump();
}

// --- the mouse ---------------------------------------------------------------

bool HeadlessDriver::Reaches(TPoint p) const {
  // Tested before the capture, so a minimised window gets nothing even during a press.
  if (m_minimized) return false;
  if (m_host.Captured()) return true;
  const TSize client = m_host.Geometry().client;
  // The far edges are exclusive: a client width of 100 takes x from 0 to 99.
  return p.X >= 0 && p.Y >= 0 && p.X < client.Width && p.Y < client.Height;
}

void HeadlessDriver::PostMouse(HostEvent::Type type, TMouseButton button) {
  HostEvent e;
  e.type = type;
  e.x = m_pointer.X;
  e.y = m_pointer.Y;
  e.button = button;
  Post(e, m_heldMods);
}

void HeadlessDriver::SyncPointer() {
  // The two differ after a MoveTo that did not reach the window. If the pointer went to x = 500
  // beside a 400 wide client area and the window then grew to hold it, the next press first sends
  // a move to 500.
  if (m_windowPointer == m_pointer) return;
  m_windowPointer = m_pointer;
  PostMouse(HostEvent::Type::MouseMove, mbLeft);
}

void HeadlessDriver::MoveTo(int x, int y) {
  m_pointer = {x, y};
  if (!Reaches(m_pointer)) return;
  m_windowPointer = m_pointer;
  PostMouse(HostEvent::Type::MouseMove, mbLeft);
}

void HeadlessDriver::Press(TMouseButton button) {
  if (!Reaches(m_pointer)) return;
  // Posted ahead of the move and the press; the Pump in a later Post delivers it.
  if (!m_active) PostActivation(true);
  SyncPointer();
  PostMouse(HostEvent::Type::MouseDown, button);
}

void HeadlessDriver::Release(TMouseButton button) {
  if (!Reaches(m_pointer)) return;
  SyncPointer();
  PostMouse(HostEvent::Type::MouseUp, button);
}

void HeadlessDriver::Click(TMouseButton button, int x, int y) {
  MoveTo(x, y);
  Press(button);
  Release(button);
}

void HeadlessDriver::Wheel(int dx, int dy) {
  if (!Reaches(m_pointer)) return;
  SyncPointer();
  HostEvent e;
  e.type = HostEvent::Type::Wheel;
  e.x = m_pointer.X;
  e.y = m_pointer.Y;
  e.wheelX = dx;
  e.wheelY = dy;
  Post(e, m_heldMods);
}

// --- the keyboard ------------------------------------------------------------

bool HeadlessDriver::IsDown(Key key) const {
  const unsigned bit = ModifierBit(key);
  return bit != 0 ? (m_heldMods & bit) != 0 : m_keysDown.count(key) != 0;
}

void HeadlessDriver::KeyDown(Key key, unsigned mods, bool repeat) {
  if (const unsigned bit = ModifierBit(key)) {
    // Recorded before the event is built, so a modifier's own KeyDown already carries its bit;
    // KeyUp clears it first, so the release does not.
    m_heldMods |= bit;
  } else {
    m_keysDown.insert(key);
  }
  if (!m_active) return;  // the keys go to the window that has the keyboard
  // Taken once, so the key and the text it types carry the same modifiers; `mods` itself is never
  // stored as held.
  const unsigned held = m_heldMods | mods;
  HostEvent e;
  e.type = HostEvent::Type::KeyDown;
  e.key = key;
  e.repeat = repeat;
  Post(e, held);
  // Ctrl and Alt combinations type nothing printable.
  if ((held & (kModCtrl | kModAlt)) == 0) {
    if (const char32_t ch = script::UsKeyboardChar(key, (held & kModShift) != 0)) {
      HostEvent t;
      t.type = HostEvent::Type::Text;
      t.text = EncodeUtf8(ch);
      Post(t, held);
    }
  }
}

void HeadlessDriver::KeyUp(Key key, unsigned mods) {
  if (const unsigned bit = ModifierBit(key)) {
    m_heldMods &= ~bit;
  } else {
    m_keysDown.erase(key);
  }
  if (!m_active) return;
  HostEvent e;
  e.type = HostEvent::Type::KeyUp;
  e.key = key;
  Post(e, m_heldMods | mods);
}

void HeadlessDriver::KeyTap(Key key, unsigned mods) {
  // IsDown is read before KeyDown records the key, or every tap would count as a repeat.
  KeyDown(key, mods, IsDown(key));
  KeyUp(key, mods);
}

void HeadlessDriver::Type(const std::string& utf8) {
  if (!m_active) return;
  HostEvent e;
  e.type = HostEvent::Type::Text;
  e.text = utf8;
  Post(e, m_heldMods);
}

// --- the window ----------------------------------------------------------------

void HeadlessDriver::PostActivation(bool active) {
  HostEvent e;
  e.type = active ? HostEvent::Type::Activate : HostEvent::Type::Deactivate;
  // Only queued here; the caller pumps, while m_active changes at once.
  m_host.Post(e);
  m_active = active;
}

void HeadlessDriver::ChangeState(WindowState state) {
  // Read before SetState, since activation is posted only when the window enters or leaves
  // Minimized.
  const WindowState old = m_host.Geometry().state;
  m_host.SetState(state);
  HostEvent geometry;
  geometry.type = HostEvent::Type::Geometry;
  m_host.Post(geometry);
  if (state == WindowState::Minimized && old != WindowState::Minimized) {
    PostActivation(false);
  } else if (state != WindowState::Minimized && old == WindowState::Minimized) {
    PostActivation(true);
  }
  m_minimized = state == WindowState::Minimized;
  Pump();
}

void HeadlessDriver::Resize(int outerWidth, int outerHeight) {
  m_host.SetOuterSize(outerWidth, outerHeight);
  if (m_host.Geometry().state == WindowState::Maximized) m_host.SetState(WindowState::Normal);
  HostEvent geometry;
  geometry.type = HostEvent::Type::Geometry;
  m_host.Post(geometry);
  Pump();
}

void HeadlessDriver::Maximize() {
  m_unminimized = WindowState::Maximized;
  ChangeState(WindowState::Maximized);
}

void HeadlessDriver::Minimize() {
  // Minimising twice must not record Minimized as the state to return to.
  if (!m_minimized) m_unminimized = m_host.Geometry().state;
  ChangeState(WindowState::Minimized);
  m_active = false;
}

void HeadlessDriver::Restore() {
  // From the task bar a window returns to the state it had; otherwise
  // restoring makes a maximised window normal.
  ChangeState(m_minimized ? m_unminimized : WindowState::Normal);
  // After a return to Maximized this keeps Maximized, yet a second Restore gives Normal because
  // m_minimized is now false.
  m_unminimized = m_host.Geometry().state;
}

void HeadlessDriver::Activate() {
  PostActivation(true);
  Pump();
}

void HeadlessDriver::Deactivate() {
  PostActivation(false);
  Pump();
}

void HeadlessDriver::Close() {
  HostEvent close;
  close.type = HostEvent::Type::Close;
  m_host.Post(close);
  Pump();
}

// --- the clock -------------------------------------------------------------------

void HeadlessDriver::Wait(std::int64_t ms) {
  // A negative wait counts as 0, so the target never lies before the present time.
  const std::int64_t target = m_host.NowMs() + std::max<std::int64_t>(0, ms);
  m_app.AdvanceClockTo(target, [this](std::int64_t now) { m_host.SetNow(now); });
}

}  // namespace mp
