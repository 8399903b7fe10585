// Driving an application on the headless host: input as a user gives it,
// and a clock that moves only when told, with every timer run at its time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/headless/headless_host.h"
#include "platform/ui/application.h"

namespace mp {

class HeadlessDriver {
 public:
  HeadlessDriver(HeadlessHost& host, TApplication& app) : m_host(host), m_app(app) {}

  void MoveTo(int x, int y);
  void Press(TMouseButton button);
  void Release(TMouseButton button);
  void Click(TMouseButton button, int x, int y);
  // A key press (or auto-repeat press) with the modifiers held; a key that
  // types a character on a US keyboard also delivers it.
  void KeyDown(Key key, unsigned mods, bool repeat = false);
  void KeyUp(Key key, unsigned mods);
  void KeyTap(Key key, unsigned mods = 0);
  void Type(const std::string& utf8);
  // Moves the clock on, running every timer that falls due, in order, at its time.
  void Wait(std::int64_t ms);
  // Delivers what is queued and paints.
  void Pump() { m_app.ProcessMessages(); }

  [[nodiscard]] unsigned HeldMods() const { return m_mods; }
  void SetHeldMods(unsigned mods) { m_mods = mods; }
  [[nodiscard]] TPoint Pointer() const { return m_pointer; }

  // The character a key types on a US keyboard with shift, or 0.
  [[nodiscard]] static char32_t PrintableFor(Key key, bool shift);

 private:
  void Post(HostEvent e);
  void PostMouse(HostEvent::Type type, TMouseButton button);

  HeadlessHost& m_host;
  TApplication& m_app;
  TPoint m_pointer;
  unsigned m_mods = 0;
};

}  // namespace mp
