// TButton driven through the window's input: mouse clicks with the pointer
// wandering off and back, Space and Enter while focused, the disabled button;
// the clicks each sequence gives and the look it leaves.
#include "platform/controls/button.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/theme/palette.h"
#include "tests/support/form_fixture.h"

namespace mp {
namespace {

struct ButtonFixture {
  ButtonFixture() {
    button = f.Add<TButton>("Button1", 41, 25);
    button->SetCaption("цвет");
    button->OnClick = [this](TObject* sender) {
      EXPECT_EQ(sender, button);
      ++clicks;
    };
    other = f.AddRightOf<TButton>("Button2", *button, 75, 25);
    other->OnClick = [this](TObject*) { ++otherClicks; };
    f.Show();  // Button1 has focus
  }
  // The face colour just inside the border.
  [[nodiscard]] TColor Face() { return f.ScreenAt(*button, 2, 2); }

  testing::FormFixture f;
  TButton* button = nullptr;
  TButton* other = nullptr;
  int clicks = 0;
  int otherClicks = 0;
};

enum class Op { Move, Press, Release, PressRight, ReleaseRight };

// Used only to make failure messages readable. The final return serves a value outside the
// enumerators.
const char* OpName(Op op) {
  switch (op) {
    case Op::Move: return "Move";
    case Op::Press: return "Press";
    case Op::Release: return "Release";
    case Op::PressRight: return "PressRight";
    case Op::ReleaseRight: return "ReleaseRight";
  }
  return "?";
}

struct Step {
  Op op;
  // Presses and releases leave this at its default, as they happen wherever the last move put the
  // pointer.
  TPoint at{};    // for Move, in the button's coordinates
  TColor face{};  // the face shown after the step
};

// Each row is a sequence of input with the face expected after every step and the clicks expected
// at the end. A press that begins on the button belongs to it until the release: the face turns
// plain while the pointer is away and pressed again when it returns. A press that begins elsewhere
// does not even light the button up until it is released.
TEST(ButtonMouse, ClickNeedsPressAndReleaseOnTheButton) {
  using theme::kButtonFace, theme::kButtonFaceHot, theme::kButtonFacePressed;
  struct Row {
    std::string name;
    std::vector<Step> steps;
    int clicks;
  };
  // The button is 41 by 25, so x = 41 is the first column outside it and {40, 24} is its last
  // pixel inside.
  const Row rows[] = {
      {"click",
       {{Op::Move, {20, 12}, kButtonFaceHot},
        {Op::Press, {}, kButtonFacePressed},
        {Op::Release, {}, kButtonFaceHot}},
       1},
      {"released off it",
       {{Op::Move, {20, 12}, kButtonFaceHot},
        {Op::Press, {}, kButtonFacePressed},
        {Op::Move, {41, 12}, kButtonFace},
        {Op::Release, {}, kButtonFace}},
       0},
      {"off and back on",
       {{Op::Move, {20, 12}, kButtonFaceHot},
        {Op::Press, {}, kButtonFacePressed},
        {Op::Move, {20, -5}, kButtonFace},
        {Op::Move, {40, 24}, kButtonFacePressed},
        {Op::Release, {}, kButtonFaceHot}},
       1},
      {"pressed beside it, released on it",
       {{Op::Move, {-10, 12}, kButtonFace},
        {Op::Press, {}, kButtonFace},
        {Op::Move, {20, 12}, kButtonFace},
        {Op::Release, {}, kButtonFaceHot}},
       0},
      {"right button",
       {{Op::Move, {20, 12}, kButtonFaceHot},
        {Op::PressRight, {}, kButtonFaceHot},
        {Op::ReleaseRight, {}, kButtonFaceHot}},
       0},
  };
  for (const Row& row : rows) {
    // A new fixture for each row, so neither the count nor the pointer carries over.
    ButtonFixture t;
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
      const Step& s = row.steps[i];
      switch (s.op) {
        case Op::Move: t.f.MoveTo(*t.button, s.at); break;
        case Op::Press: t.f.drive.Press(mbLeft); break;
        case Op::Release: t.f.drive.Release(mbLeft); break;
        case Op::PressRight: t.f.drive.Press(mbRight); break;
        case Op::ReleaseRight: t.f.drive.Release(mbRight); break;
      }
      EXPECT_EQ(t.Face(), s.face) << row.name << ", step " << i << " (" << OpName(s.op) << ")";
    }
    EXPECT_EQ(t.clicks, row.clicks) << row.name;
  }
}

// Space clicks on its release and looks pressed while down; Enter clicks on
// every press, key repeat included. Only the focused button hears them.
TEST(ButtonKeys, SpaceOnReleaseEnterOnPress) {
  using theme::kButtonFace, theme::kButtonFacePressed;
  struct Row {
    Key key;
    bool down;
    bool repeat;
    int clicks;
    TColor face;
  };
  // The clicks are a running total, because one fixture serves all the rows: the Space release
  // makes 1, Enter 2 and its repeat 3, after which the count stays put.
  const Row rows[] = {
      {Key::Space, true, false, 0, kButtonFacePressed},
      {Key::Space, true, true, 0, kButtonFacePressed},
      {Key::Space, false, false, 1, kButtonFace},
      {Key::Enter, true, false, 2, kButtonFace},
      {Key::Enter, true, true, 3, kButtonFace},
      {Key::Enter, false, false, 3, kButtonFace},
      {Key::Space, false, false, 3, kButtonFace},  // a release without its press
  };
  ButtonFixture t;
  for (const Row& r : rows) {
    if (r.down) {
      t.f.drive.KeyDown(r.key, 0, r.repeat);
    } else {
      t.f.drive.KeyUp(r.key, 0);
    }
    EXPECT_EQ(t.clicks, r.clicks) << KeyCode(r.key) << (r.down ? " down" : " up");
    EXPECT_EQ(t.Face(), r.face);
  }
  EXPECT_EQ(t.otherClicks, 0);
}

// Space goes down on Button1 and comes up on Button2. Neither button sees both halves, so neither
// clicks.
TEST(ButtonKeys, FocusLeavingWhileSpaceIsDownClicksNothing) {
  ButtonFixture t;
  t.f.drive.KeyDown(Key::Space, 0);
  t.f.drive.KeyTap(Key::Tab);
  // Without the focus having moved, the release below would test something else, so the test stops
  // here.
  ASSERT_EQ(t.f.form->ActiveControl(), t.other);
  t.f.drive.KeyUp(Key::Space, 0);
  EXPECT_EQ(t.clicks, 0);
  EXPECT_EQ(t.otherClicks, 0);
  EXPECT_EQ(t.Face(), theme::kButtonFace);
  t.f.drive.KeyTap(Key::Enter);  // the focused one clicks
  EXPECT_EQ(t.otherClicks, 1);
  EXPECT_EQ(t.clicks, 0);
}

TEST(ButtonState, DisabledButtonTakesNoInputAndLooksDisabled) {
  ButtonFixture t;
  t.button->SetEnabled(false);
  // Lets the window handle the change before the face is read from the screen.
  t.f.drive.Pump();
  EXPECT_EQ(t.Face(), theme::kButtonFaceDisabled);
  t.f.ClickOn(*t.button, t.f.Center(*t.button));
  t.f.drive.KeyTap(Key::Space);
  t.f.drive.KeyTap(Key::Enter);
  EXPECT_EQ(t.clicks, 0);
  // Button1 had focus from the start and must have lost it on being disabled.
  EXPECT_NE(t.f.form->ActiveControl(), t.button);
}

// The press begins while the button is enabled, and disabling it has to cancel that press: the
// release comes over the button and still counts for nothing.
TEST(ButtonState, DisabledMidPressClicksNothing) {
  ButtonFixture t;
  t.f.MoveTo(*t.button, t.f.Center(*t.button));
  t.f.drive.Press(mbLeft);
  t.button->SetEnabled(false);
  t.f.drive.Release(mbLeft);
  EXPECT_EQ(t.clicks, 0);
}

// The focused button: accent border and a dotted rectangle 3 px inside; the
// caption's ink sits centred.
TEST(ButtonLook, FocusBorderAndCentredCaption) {
  ButtonFixture t;
  auto at = [&](int x, int y) { return t.f.ScreenAt(*t.button, x, y); };
  EXPECT_EQ(at(0, 0), theme::kAccent);
  EXPECT_EQ(at(3, 3), theme::kFocusDots);
  // Next to a dot the face shows through, which tells a dotted line from a solid one.
  EXPECT_EQ(at(4, 3), theme::kButtonFace);
  // The limits start crossed, so if no ink is found they stay at 41 and -1 and the assertion after
  // the scan fails. The scan covers x from 5 to 35 and y from 5 to 19, inside the focus rectangle,
  // whose dots would otherwise count as ink.
  int inkLeft = 41;
  int inkRight = -1;
  for (int y = 5; y < 20; ++y) {
    for (int x = 5; x < 36; ++x) {
      if (at(x, y) != theme::kButtonFace) {
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
      }
    }
  }
  ASSERT_LE(inkLeft, inkRight) << "no caption drawn";
  // Both centres are doubled to stay in whole numbers, so 3 allows 1.5 pixels. Ink from 8 to 31
  // gives 40 against 41, a difference of 1.
  EXPECT_LE(std::abs((inkLeft + inkRight + 1) - 41), 3) << inkLeft << ".." << inkRight;
  // The other button, not focused, keeps the plain border.
  EXPECT_EQ(t.f.ScreenAt(*t.other, 0, 0), theme::kButtonBorder);
}

}  // namespace
}  // namespace mp
