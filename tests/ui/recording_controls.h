// Controls that record the input the window routes to them.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/win_control.h"

namespace mp::testing {

inline std::string Describe(TMouseButton b) {
  switch (b) {
    case mbLeft: return "left";
    case mbRight: return "right";
    case mbMiddle: return "middle";
  }
  return "?";
}

// Letters come out in the fixed order L, R, M, S, D, so a shifted double-click with the left
// button reads "LSD". An empty set gives an empty string, which is why an "up" entry without flags
// shows two spaces in a row.
inline std::string Flags(TShiftState s) {
  std::string out;
  if (s.Contains(ssLeft)) out += "L";
  if (s.Contains(ssRight)) out += "R";
  if (s.Contains(ssMiddle)) out += "M";
  if (s.Contains(ssShift)) out += "S";
  if (s.Contains(ssDouble)) out += "D";
  return out;
}

// Records "down left L 3,4", "move L -5,2", "up left  3,4" ...
template <class Base>
class Recorder : public Base {
 public:
  explicit Recorder(TComponent* owner) : Base(owner) {}
  std::vector<std::string> log;

 protected:
  // The entry is logged before Base runs, so if Base's handling routes more input back to this
  // control, that input appears later in the log. The call to Base keeps the control's normal
  // mouse behaviour working while it records.
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    log.push_back("down " + Describe(b) + " " + Flags(s) + " " + Pos(x, y));
    Base::MouseDown(b, s, x, y);
  }
  void MouseMove(TShiftState s, int x, int y) override {
    log.push_back("move " + Flags(s) + " " + Pos(x, y));
    Base::MouseMove(s, x, y);
  }
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
    log.push_back("up " + Describe(b) + " " + Flags(s) + " " + Pos(x, y));
    Base::MouseUp(b, s, x, y);
  }

 private:
  static std::string Pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

// A windowed control that records focus changes and keys.
class FocusRecorder : public Recorder<TWinControl> {
 public:
  explicit FocusRecorder(TComponent* owner) : Recorder<TWinControl>(owner) {}
  std::vector<FocusReason> gained;
  std::u32string typed;
  std::vector<Key> keys;
  bool focusOnClick = true;

 protected:
  // Losing focus adds no entry to gained, but both changes still reach TWinControl.
  void FocusChanged(bool focused, FocusReason reason) override {
    if (focused) gained.push_back(reason);
    TWinControl::FocusChanged(focused, reason);
  }
  // Neither this nor KeyPress calls the base class, so keys are recorded without the base
  // handling, and the shift state is dropped.
  void KeyDown(Key& key, TShiftState /*shift*/) override { keys.push_back(key); }
  void KeyPress(char32_t& ch) override { typed += ch; }
  [[nodiscard]] bool FocusOnClick() const override { return focusOnClick; }
};

}  // namespace mp::testing
