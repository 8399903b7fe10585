// The press helper's behaviour table, one row per case: a run of steps and
// what it leaves (held, pressed look, clicks, repeats, look changes).
#include "platform/ui/press_tracker.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/form_fixture.h"

namespace mp {
namespace {

// Each row is a script replayed against a fresh PressTracker: the test body turns every step into
// one tracker call or a wait on the form fixture's clock, with the In or Out of the name becoming
// the bool argument. Two callbacks and the result of Release feed the counters, which are compared
// with the row's expectations together with Held and Down. Only the end state is checked, so a
// moment in the middle needs a row that stops there, as the rows ending at 249 ms and 300 ms do.
enum class Op { PressIn, MoveOut, MoveIn, ReleaseIn, ReleaseOut, Cancel, Wait };

struct Step {
  Op op;
  // The default lets the other steps be written as {PressIn} alone.
  int ms = 0;  // for Wait
};

// What a row's steps leave.
struct Leaves {
  bool held = false;
  bool down = false;  // the pressed look
  int clicks = 0;
  int repeats = 0;
  // Both directions count: press, out, in and release inside make 4.
  int looks = 0;  // how often the pressed look changed
};

struct Row {
  // Also the test's name suffix, so it must be unique and hold only characters GoogleTest accepts
  // there.
  std::string name;
  std::vector<Step> steps;
  Leaves want;
};

const char* OpName(Op op) {
  switch (op) {
    case Op::PressIn: return "PressIn";
    case Op::MoveOut: return "MoveOut";
    case Op::MoveIn: return "MoveIn";
    case Op::ReleaseIn: return "ReleaseIn";
    case Op::ReleaseOut: return "ReleaseOut";
    case Op::Cancel: return "Cancel";
    case Op::Wait: return "Wait";
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn when
  // a new Op is left out above.
  return "?";
}

// Names a row in test listings and failures: its steps and what they leave.
void PrintTo(const Row& row, std::ostream* os) {
  for (const Step& s : row.steps) {
    *os << OpName(s.op);
    if (s.op == Op::Wait) *os << " " << s.ms;
    *os << ", ";
  }
  const Leaves& w = row.want;
  *os << std::boolalpha << "then held=" << w.held << " down=" << w.down << " clicks=" << w.clicks
      << " repeats=" << w.repeats << " looks=" << w.looks;
}

class PressTrackerTable : public ::testing::TestWithParam<Row> {};

TEST_P(PressTrackerTable, LeavesTheStateOfItsRow) {
  const Row& row = GetParam();
  // Declared before the tracker, as are the counters, so that all of them outlive it and the
  // callbacks' references stay valid.
  testing::FormFixture f;  // the clock the repeat runs on
  const TControl& owner = *f.Add<TControl>("Owner", 0, 0, 10, 10);
  int looks = 0;
  int repeats = 0;
  int clicks = 0;
  PressTracker tracker(owner, [&] { ++looks; });
  // Repeats fall due at 250, 300, 350 ms and so on. In the cadence row the pointer is out from 250
  // to 350, so those two beats go uncounted; back inside, 49 ms more adds nothing and the beat at
  // 400 makes the second repeat.
  tracker.SetRepeat(250, 50, [&] { ++repeats; });
  for (const Step& s : row.steps) {
    switch (s.op) {
      // Pressing again while held must not bring the pressed look back, even though it passes
      // true.
      case Op::PressIn: tracker.Press(true); break;
      case Op::MoveOut: tracker.Move(false); break;
      case Op::MoveIn: tracker.Move(true); break;
      // Release itself reports whether a click happened; after Cancel it returns false even
      // inside.
      case Op::ReleaseIn: clicks += tracker.Release(true) ? 1 : 0; break;
      case Op::ReleaseOut: clicks += tracker.Release(false) ? 1 : 0; break;
      case Op::Cancel: tracker.Cancel(); break;
      case Op::Wait: f.drive.Wait(s.ms); break;
    }
  }
  // EXPECT rather than ASSERT, so one failing row reports all its mismatches at once.
  EXPECT_EQ(tracker.Held(), row.want.held);
  EXPECT_EQ(tracker.Down(), row.want.down);
  EXPECT_EQ(clicks, row.want.clicks);
  EXPECT_EQ(repeats, row.want.repeats);
  EXPECT_EQ(looks, row.want.looks);
}

using enum Op;
// clang-format off
// Each row: its name and steps, then what they leave. The repeat starts
// 250 ms after the press and comes every 50 ms.
const Row kRows[] = {
    {"DownShowsPressed", {{PressIn}},
     {.held = true,  .down = true,  .clicks = 0, .repeats = 0, .looks = 1}},
    {"MoveOutKeepsHoldLooksNormal", {{PressIn}, {MoveOut}},
     {.held = true,  .down = false, .clicks = 0, .repeats = 0, .looks = 2}},
    {"MoveBackLooksPressed", {{PressIn}, {MoveOut}, {MoveIn}},
     {.held = true,  .down = true,  .clicks = 0, .repeats = 0, .looks = 3}},
    {"UpInsideClicks", {{PressIn}, {ReleaseIn}},
     {.held = false, .down = false, .clicks = 1, .repeats = 0, .looks = 2}},
    {"OutAndBackThenUpClicks", {{PressIn}, {MoveOut}, {MoveIn}, {ReleaseIn}},
     {.held = false, .down = false, .clicks = 1, .repeats = 0, .looks = 4}},
    {"UpOutsideNoClick", {{PressIn}, {MoveOut}, {ReleaseOut}},
     {.held = false, .down = false, .clicks = 0, .repeats = 0, .looks = 2}},
    {"CancelNoClick", {{PressIn}, {Cancel}, {ReleaseIn}},
     {.held = false, .down = false, .clicks = 0, .repeats = 0, .looks = 2}},
    {"ReleaseWithoutPressNothing", {{ReleaseIn}, {MoveIn}},
     {.held = false, .down = false, .clicks = 0, .repeats = 0, .looks = 0}},
    {"SecondPressWhileHeldIgnored", {{PressIn}, {MoveOut}, {PressIn}},
     {.held = true,  .down = false, .clicks = 0, .repeats = 0, .looks = 2}},
    {"RepeatFirstAfterDelay", {{PressIn}, {Wait, 249}},
     {.held = true,  .down = true,  .clicks = 0, .repeats = 0, .looks = 1}},
    {"RepeatAtDelayThenInterval", {{PressIn}, {Wait, 250}, {Wait, 50}},
     {.held = true,  .down = true,  .clicks = 0, .repeats = 2, .looks = 1}},
    {"RepeatPausesOutsideKeepsCadence",
     {{PressIn}, {Wait, 250}, {MoveOut}, {Wait, 100}, {MoveIn}, {Wait, 49}, {Wait, 1}},
     {.held = true,  .down = true,  .clicks = 0, .repeats = 2, .looks = 3}},
    {"RepeatStopsOnRelease", {{PressIn}, {Wait, 260}, {ReleaseIn}, {Wait, 1000}},
     {.held = false, .down = false, .clicks = 1, .repeats = 1, .looks = 2}},
    {"RepeatStopsOnCancel", {{PressIn}, {Cancel}, {Wait, 1000}},
     {.held = false, .down = false, .clicks = 0, .repeats = 0, .looks = 2}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Steps, PressTrackerTable, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace mp
