// The press helper's behaviour table, one row per case: a run of steps and
// what it leaves (held, pressed look, clicks, repeats, look changes).
#include "platform/ui/press_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/form_fixture.h"

namespace mp {
namespace {

enum class Op { PressIn, MoveOut, MoveIn, ReleaseIn, ReleaseOut, Cancel, Wait };

struct Step {
  Op op;
  int ms = 0;  // for Wait
};

struct Row {
  std::string name;
  std::vector<Step> steps;
  bool held;
  bool down;
  int clicks;
  int repeats;
  int lookChanges;
};

class PressTrackerTable : public ::testing::TestWithParam<Row> {};

TEST_P(PressTrackerTable, LeavesTheStateOfItsRow) {
  const Row& row = GetParam();
  testing::FormFixture f;  // the clock the repeat runs on
  int looks = 0;
  int repeats = 0;
  int clicks = 0;
  PressTracker tracker([&] { ++looks; });
  tracker.SetRepeat(250, 50, [&] { ++repeats; });
  for (const Step& s : row.steps) {
    switch (s.op) {
      case Op::PressIn: tracker.Press(true); break;
      case Op::MoveOut: tracker.Move(false); break;
      case Op::MoveIn: tracker.Move(true); break;
      case Op::ReleaseIn: clicks += tracker.Release(true) ? 1 : 0; break;
      case Op::ReleaseOut: clicks += tracker.Release(false) ? 1 : 0; break;
      case Op::Cancel: tracker.Cancel(); break;
      case Op::Wait: f.drive.Wait(s.ms); break;
    }
  }
  EXPECT_EQ(tracker.Held(), row.held);
  EXPECT_EQ(tracker.Down(), row.down);
  EXPECT_EQ(clicks, row.clicks);
  EXPECT_EQ(repeats, row.repeats);
  EXPECT_EQ(looks, row.lookChanges);
}

using enum Op;
const Row kRows[] = {
    // name                          steps                                   held  down  clicks rep
    // looks
    {"DownShowsPressed", {{PressIn}}, true, true, 0, 0, 1},
    {"MoveOutKeepsHoldLooksNormal", {{PressIn}, {MoveOut}}, true, false, 0, 0, 2},
    {"MoveBackLooksPressed", {{PressIn}, {MoveOut}, {MoveIn}}, true, true, 0, 0, 3},
    {"UpInsideClicks", {{PressIn}, {ReleaseIn}}, false, false, 1, 0, 2},
    {"OutAndBackThenUpClicks",
     {{PressIn}, {MoveOut}, {MoveIn}, {ReleaseIn}},
     false,
     false,
     1,
     0,
     4},
    {"UpOutsideNoClick", {{PressIn}, {MoveOut}, {ReleaseOut}}, false, false, 0, 0, 2},
    {"CancelNoClick", {{PressIn}, {Cancel}, {ReleaseIn}}, false, false, 0, 0, 2},
    {"ReleaseWithoutPressNothing", {{ReleaseIn}, {MoveIn}}, false, false, 0, 0, 0},
    {"SecondPressWhileHeldIgnored", {{PressIn}, {MoveOut}, {PressIn}}, true, false, 0, 0, 2},
    {"RepeatFirstAfterDelay", {{PressIn}, {Wait, 249}}, true, true, 0, 0, 1},
    {"RepeatAtDelayThenInterval", {{PressIn}, {Wait, 250}, {Wait, 50}}, true, true, 0, 2, 1},
    {"RepeatPausesOutsideKeepsCadence",
     {{PressIn}, {Wait, 250}, {MoveOut}, {Wait, 100}, {MoveIn}, {Wait, 49}, {Wait, 1}},
     true,
     true,
     0,
     2,
     3},
    {"RepeatStopsOnRelease",
     {{PressIn}, {Wait, 260}, {ReleaseIn}, {Wait, 1000}},
     false,
     false,
     1,
     1,
     2},
    {"RepeatStopsOnCancel", {{PressIn}, {Cancel}, {Wait, 1000}}, false, false, 0, 0, 2},
};

INSTANTIATE_TEST_SUITE_P(Steps, PressTrackerTable, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace mp
