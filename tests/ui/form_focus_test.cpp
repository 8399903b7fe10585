// Keyboard focus: the first focus, the tab cycle, activation.
#include <gtest/gtest.h>

#include <array>

#include "tests/support/form_fixture.h"
#include "tests/ui/recording_controls.h"

namespace mp::testing {
namespace {

// Drives keyboard focus on a shown window through four recording controls and checks which one the
// form reports as active. The constructor only builds the controls, so each test calls Show first,
// which puts the focus on A. From there key taps, clicks, deactivation, hiding or deletion move
// the focus, and the tests read it back by name and from what the controls recorded. The form owns
// the controls, so the raw pointers need no cleanup.
class FocusTest : public ::testing::Test {
 protected:
  FocusTest() {
    // Created in another order than the tab order, as in a real definition.
    c = f.Add<FocusRecorder>("C", 10, 70, 50, 20);
    a = f.Add<FocusRecorder>("A", 10, 10, 50, 20);
    hidden = f.Add<FocusRecorder>("Hidden", 10, 100, 50, 20);
    b = f.Add<FocusRecorder>("B", 10, 40, 50, 20);
    a->SetTabOrder(0);
    b->SetTabOrder(1);
    hidden->SetTabOrder(2);
    c->SetTabOrder(3);
    // Keeps its place 2 in the tab order, between B and C, so the tests also show that a hidden
    // control is skipped.
    hidden->SetVisible(false);
  }
  std::string Focused() const {
    TWinControl* w = f.form->ActiveControl();
    return w == nullptr ? "none" : w->Name();
  }
  FormFixture f;
  FocusRecorder* a;
  FocusRecorder* b;
  FocusRecorder* c;
  FocusRecorder* hidden;
};

TEST_F(FocusTest, FirstActivationFocusesTheFirstTabStop) {
  f.Show();
  EXPECT_EQ(Focused(), "A");
  ASSERT_EQ(a->gained.size(), 1U);
  EXPECT_EQ(a->gained[0], FocusReason::Startup);
}

TEST_F(FocusTest, TabAndShiftTabCycleThroughTheTabOrder) {
  f.Show();
  // From A: B, then C past Hidden, then round to A and on to B, which is where the backward walk
  // starts.
  const std::array<const char*, 4> forward = {"B", "C", "A", "B"};
  for (const char* name : forward) {
    f.drive.KeyTap(Key::Tab);
    EXPECT_EQ(Focused(), name);
  }
  const std::array<const char*, 4> backward = {"A", "C", "B", "A"};
  for (const char* name : backward) {
    f.drive.KeyTap(Key::Tab, kModShift);
    EXPECT_EQ(Focused(), name);
  }
  EXPECT_EQ(b->gained.back(), FocusReason::Keyboard);
  EXPECT_TRUE(a->typed.empty());  // Tab types no character
}

// With no control focused (the focused one was hidden), Shift+Tab goes to
// the last stop.
TEST_F(FocusTest, WithNothingFocusedShiftTabGoesToTheLastStop) {
  f.Show();
  a->SetVisible(false);
  ASSERT_EQ(Focused(), "none");
  f.drive.KeyTap(Key::Tab, kModShift);
  EXPECT_EQ(Focused(), "C");
}

TEST_F(FocusTest, FocusSurvivesDeactivation) {
  f.Show();
  f.drive.KeyTap(Key::Tab);
  f.drive.Deactivate();
  f.drive.Pump();
  EXPECT_EQ(Focused(), "none");
  EXPECT_FALSE(b->Focused());
  // No control hears keys while the window is inactive, even when some reach it.
  HostEvent key;
  key.type = HostEvent::Type::KeyDown;
  key.key = Key::D1;
  // Posted ahead of Activate, so the key and its text are queued while the window is still
  // inactive.
  f.host.Post(key);
  key.type = HostEvent::Type::Text;
  key.text = "1";
  f.host.Post(key);
  f.drive.Activate();
  f.drive.Pump();
  EXPECT_EQ(Focused(), "B");
  EXPECT_EQ(b->gained.back(), FocusReason::Activation);
  EXPECT_TRUE(b->typed.empty());
}

TEST_F(FocusTest, KeysAndCharactersGoToTheFocusedControl) {
  f.Show();
  f.drive.KeyTap(Key::D5);
  f.drive.KeyTap(Key::Enter);
  f.drive.KeyTap(Key::A, kModCtrl);
  f.drive.KeyTap(Key::Backspace);
  // Ctrl+A arrives as character 1, Enter as a carriage return.
  EXPECT_EQ(a->typed, U"5\r\x01\b");
  const std::vector<Key> keys = {Key::D5, Key::Enter, Key::A, Key::Backspace};
  EXPECT_EQ(a->keys, keys);
}

TEST_F(FocusTest, AClickFocusesAWindowedControl) {
  f.Show();
  f.drive.Click(mbLeft, 20, 75);
  EXPECT_EQ(Focused(), "C");
  EXPECT_EQ(c->gained.back(), FocusReason::Mouse);
  c->focusOnClick = false;
  // Moves the focus to A first; otherwise C would still hold it from the earlier click and the
  // last check could not tell.
  f.drive.Click(mbLeft, 20, 15);
  f.drive.Click(mbLeft, 20, 75);
  EXPECT_EQ(Focused(), "A");
}

TEST_F(FocusTest, DestroyingTheFocusedControlLeavesNoDanglingFocus) {
  f.Show();
  // From here on the pointer dangles, so only the form is asked about focus.
  delete a;
  EXPECT_EQ(Focused(), "none");
  f.drive.KeyTap(Key::Tab);
  EXPECT_EQ(Focused(), "B");
}

}  // namespace
}  // namespace mp::testing
