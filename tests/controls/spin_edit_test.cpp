// TSpinEdit driven through the window's own input: typed characters and their
// filter, the arrow buttons with their repeat, the Up and Down keys, focus.
#include "platform/controls/spin_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/theme/palette.h"
#include "tests/support/form_fixture.h"

namespace mp {
namespace {

constexpr int kWidth = 121;
constexpr int kHeight = 22;
// The arrow column: 17 px at the right edge inside the border; up over down.
// Points in the spin field's own coordinates.
constexpr int kArrowX = kWidth - 1 - 9;
constexpr int kUpY = 5;
constexpr int kDownY = 16;
constexpr int kTextY = 11;

struct SpinFixture {
  explicit SpinFixture(HeadlessSettings settings = {}) : f(std::move(settings)) {
    spin = f.Add<TSpinEdit>("SpinEdit1", kWidth, kHeight);
    edit = f.AddBelow<TEdit>("Edit1", *spin, kWidth, 21);
    spin->SetTabOrder(0);
    edit->SetTabOrder(1);
    spin->SetValue(0);  // as the definition does, before OnChange is bound
    spin->OnChange = [this](TObject* sender) {
      EXPECT_EQ(sender, spin);
      ++changes;
    };
    f.Show();  // the spin field takes focus at start-up
  }

  // Points in the spin field's own coordinates.
  void MoveTo(int x, int y) { f.MoveTo(*spin, {x, y}); }
  void PressAt(int x, int y) {
    MoveTo(x, y);
    f.drive.Press(mbLeft);
  }
  void ClickAt(int x, int y) {
    PressAt(x, y);
    f.drive.Release(mbLeft);
  }
  [[nodiscard]] int Beeps() const { return f.host.Beeps(); }
  [[nodiscard]] TColor ScreenAt(int x, int y) { return f.ScreenAt(*spin, x, y); }

  testing::FormFixture f;
  TSpinEdit* spin = nullptr;
  TEdit* edit = nullptr;
  int changes = 0;
};

TEST(SpinEdit, StartsAsZeroSelectedWithoutAnEvent) {
  SpinFixture s;
  EXPECT_EQ(s.spin->Text(), "0");
  EXPECT_TRUE(s.spin->Focused());
  EXPECT_EQ(s.spin->SelStart(), 0);
  EXPECT_EQ(s.spin->SelLength(), 1);
  s.spin->SetValue(0);
  EXPECT_EQ(s.changes, 0);
  s.spin->SetValue(5);
  s.spin->SetValue(5);
  s.spin->SetText("5");
  EXPECT_EQ(s.changes, 1);
}

TEST(SpinEdit, TypedCharacterFilter) {
  struct Case {
    const char* what;
    std::string separator;
    std::string typed;  // typed over the selected "0"
    std::string wantText;
    int wantBeeps;
  };
  const std::vector<Case> cases = {
      {"a digit", ".", "7", "7", 0},
      {"every digit", ".", "0123456789", "0123456789", 0},
      {"signs", ".", "-+", "-+", 0},
      {"the decimal separator", ".", "1.5", "1.5", 0},
      {"another locale's separator", ",", "1,5", "1,5", 0},
      {"a separator of two bytes", "\xD9\xAB",
       "1\xD9\xAB"
       "5",
       "1\xD9\xAB"
       "5",
       0},
      {"a letter", ".", "a", "0", 1},
      {"a space", ".", " ", "0", 1},
      {"a separator not the locale's", ",", ".", "0", 1},
      {"letters among digits", ".", "1x2", "12", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessSettings settings;
    settings.decimalSeparator = c.separator;
    SpinFixture s(settings);
    s.f.drive.Type(c.typed);
    EXPECT_EQ(s.spin->Text(), c.wantText);
    EXPECT_EQ(s.Beeps(), c.wantBeeps);
  }
}

TEST(SpinEdit, EnterIsRefusedWithABeepControlKeysStillWork) {
  SpinFixture s;
  s.f.drive.KeyTap(Key::Enter);
  EXPECT_EQ(s.Beeps(), 1);
  EXPECT_EQ(s.spin->Text(), "0");
  EXPECT_EQ(s.changes, 0);
  s.f.drive.KeyTap(Key::End);
  s.f.drive.KeyTap(Key::Backspace);
  EXPECT_EQ(s.spin->Text(), "");
  EXPECT_EQ(s.Beeps(), 1);
  EXPECT_EQ(s.changes, 1);
}

TEST(SpinEdit, PasteAndCutAreNotFiltered) {
  SpinFixture s;
  s.f.host.SetClipboardText("abc");
  s.f.drive.KeyTap(KeyFromCode('V'), kModCtrl);
  EXPECT_EQ(s.spin->Text(), "abc");
  EXPECT_EQ(s.spin->Value(), 0);
  EXPECT_EQ(s.Beeps(), 0);
  s.f.drive.KeyTap(KeyFromCode('A'), kModCtrl);
  s.f.drive.KeyTap(KeyFromCode('X'), kModCtrl);
  EXPECT_EQ(s.spin->Text(), "");
  EXPECT_EQ(s.f.host.ClipboardText(), "abc");
  EXPECT_EQ(s.changes, 2);
}

// No text on the clipboard or the primary selection pastes nothing: the
// field's text and its selection from the start stay.
TEST(SpinEdit, APasteOfNoTextKeepsTheSelection) {
  SpinFixture s;
  s.f.drive.KeyTap(KeyFromCode('V'), kModCtrl);
  s.f.ClickOn(*s.spin, {3, 10}, mbMiddle);
  EXPECT_EQ(s.spin->Text(), "0");
  EXPECT_EQ(s.spin->SelStart(), 0);
  EXPECT_EQ(s.spin->SelLength(), 1);
  EXPECT_EQ(s.changes, 0);
}

// A middle click's paste goes through the filter typing does, with one beep
// for what it leaves out; with the editor disabled it pastes nothing.
TEST(SpinEdit, AMiddleClickPastesThePrimarySelectionFiltered) {
  SpinFixture s;
  s.f.host.SetClipboardText(Selection::Primary, "1a2 3");
  s.f.ClickOn(*s.spin, {3, 10}, mbMiddle);
  EXPECT_EQ(s.spin->Text(), "1230");
  EXPECT_EQ(s.Beeps(), 1);
  EXPECT_EQ(s.changes, 1);
  s.spin->SetEditorEnabled(false);
  s.f.ClickOn(*s.spin, {3, 10}, mbMiddle);
  EXPECT_EQ(s.spin->Text(), "1230");
  EXPECT_EQ(s.changes, 1);
}

TEST(SpinEdit, TextThatIsNoNumberReadsAsMinValue) {
  SpinFixture s;
  for (const char* text : {"", "-", "+", " ", "1 ", "1.5", "0x", "$", "abc"}) {
    s.spin->SetText(text);
    EXPECT_EQ(s.spin->Value(), 0) << "text \"" << text << "\"";
  }
  s.spin->SetText("$10");
  EXPECT_EQ(s.spin->Value(), 16);
}

TEST(SpinEdit, HeldArrowRepeatsAfter400ThenEvery100AndActsOnRelease) {
  SpinFixture s;
  s.PressAt(kArrowX, kUpY);
  EXPECT_EQ(s.spin->Text(), "0");  // nothing on the press itself
  s.f.drive.Wait(399);
  EXPECT_EQ(s.spin->Text(), "0");
  s.f.drive.Wait(1);
  EXPECT_EQ(s.spin->Text(), "1");
  s.f.drive.Wait(100);
  EXPECT_EQ(s.spin->Text(), "2");
  s.f.drive.Release(mbLeft);
  EXPECT_EQ(s.spin->Text(), "3");
  EXPECT_EQ(s.changes, 3);
  // The new number is selected, ready to be typed over.
  EXPECT_EQ(s.spin->SelStart(), 0);
  EXPECT_EQ(s.spin->SelLength(), 1);
  s.f.drive.Wait(1000);
  EXPECT_EQ(s.spin->Text(), "3");  // the repeat ended with the release
}

TEST(SpinEdit, PointerOffTheArrowPausesTheRepeatAndAReleaseOffItDoesNothing) {
  SpinFixture s;
  s.PressAt(kArrowX, kDownY);
  s.MoveTo(20, kTextY);
  s.f.drive.Wait(1000);
  EXPECT_EQ(s.spin->Text(), "0");
  s.MoveTo(kArrowX, kDownY);
  s.f.drive.Wait(100);
  EXPECT_EQ(s.spin->Text(), "-1");
  s.MoveTo(kArrowX, kUpY);  // the other arrow is not the one held
  s.f.drive.Release(mbLeft);
  EXPECT_EQ(s.spin->Text(), "-1");
  EXPECT_EQ(s.changes, 1);
}

TEST(SpinEdit, StepsFromKeysAndArrowsWrapAt32Bits) {
  struct Case {
    const char* what;
    std::string text;
    bool up;
    bool byKey;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"down arrow at 0", "0", false, false, "-1"},
      {"up key at the largest", "2147483647", true, true, "-2147483648"},
      {"down key at the smallest", "-2147483648", false, true, "2147483647"},
      {"up arrow at the largest", "2147483647", true, false, "-2147483648"},
      {"no number counts as 0", "abc", true, true, "1"},
      {"hexadecimal is written back in decimal", "$FF", false, true, "254"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpinFixture s;
    s.spin->SetText(c.text);
    s.changes = 0;
    if (c.byKey) {
      s.f.drive.KeyTap(c.up ? Key::Up : Key::Down);
    } else {
      s.ClickAt(kArrowX, c.up ? kUpY : kDownY);
    }
    EXPECT_EQ(s.spin->Text(), c.want);
    EXPECT_EQ(s.changes, 1);
  }
}

TEST(SpinEdit, UpAndDownKeysActOnEveryPressAndRepeat) {
  SpinFixture s;
  s.f.drive.KeyDown(Key::Up, 0);
  s.f.drive.KeyDown(Key::Up, 0, true);
  s.f.drive.KeyDown(Key::Up, 0, true);
  s.f.drive.KeyUp(Key::Up, 0);
  EXPECT_EQ(s.spin->Text(), "3");
  s.f.drive.KeyTap(Key::Down);
  EXPECT_EQ(s.spin->Text(), "2");
  EXPECT_EQ(s.changes, 4);
  EXPECT_EQ(s.Beeps(), 0);
}

TEST(SpinEdit, FocusSelectsAllExceptByAClickIntoTheText) {
  SpinFixture s;
  s.spin->SetText("1234");
  s.f.drive.KeyTap(Key::Tab);
  ASSERT_TRUE(s.edit->Focused());
  s.f.drive.KeyTap(Key::Tab);  // Tab round to the spin field
  ASSERT_TRUE(s.spin->Focused());
  EXPECT_EQ(s.spin->SelLength(), 4);

  s.f.drive.KeyTap(Key::Tab);
  s.ClickAt(2, kTextY);  // into the text, before its first digit
  ASSERT_TRUE(s.spin->Focused());
  EXPECT_EQ(s.spin->SelStart(), 0);
  EXPECT_EQ(s.spin->SelLength(), 0);

  s.f.drive.KeyTap(Key::Tab);
  s.PressAt(kArrowX, kUpY);  // an arrow: focus as by the keyboard
  ASSERT_TRUE(s.spin->Focused());
  EXPECT_EQ(s.spin->SelLength(), 4);
  s.f.drive.Release(mbLeft);
  EXPECT_EQ(s.spin->Text(), "1235");
  EXPECT_EQ(s.spin->SelLength(), 4);
}

TEST(SpinEdit, TheTextAreaEndsBeforeTheArrows) {
  SpinFixture s;
  s.spin->SetText("123");
  // The arrow column's first pixel steps; the pixel left of it places the caret.
  s.ClickAt(kWidth - 1 - 17, kDownY);
  EXPECT_EQ(s.spin->Text(), "122");
  s.ClickAt(kWidth - 1 - 18, kTextY);
  EXPECT_EQ(s.spin->SelStart(), 3);
  EXPECT_EQ(s.spin->SelLength(), 0);
}

// Each arrow reaches to the column's last pixel on each side, and the
// column is split at its middle row; the border around it steps nothing.
TEST(SpinEdit, EachArrowCoversItsHalfOfTheColumn) {
  const int first = kWidth - 1 - 17;  // the column's first pixel column
  const int last = kWidth - 2;        // its last, inside the border
  const int lastRow = kHeight - 2;
  const int middle = kArrowX;
  struct Case {
    const char* what;
    int x;
    int y;
    std::int32_t want;
  };
  const std::vector<Case> cases = {
      {"up, the column's first pixel", first, kUpY, 1},
      {"up, the column's last pixel", last, kUpY, 1},
      {"the border right of the column", last + 1, kUpY, 0},
      {"up, the column's top row", middle, 1, 1},
      {"the border above the column", middle, 0, 0},
      {"up, the row above the middle", middle, kHeight / 2 - 1, 1},
      {"down, the middle row", middle, kHeight / 2, -1},
      {"down, the column's bottom row", middle, lastRow, -1},
      {"the border below the column", middle, lastRow + 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpinFixture s;
    s.ClickAt(c.x, c.y);
    EXPECT_EQ(s.spin->Value(), c.want);
  }
}

TEST(SpinEdit, LeavingNeverRewritesTheTextWithoutLimits) {
  SpinFixture s;
  s.f.drive.Type("-");
  s.f.drive.KeyTap(Key::Tab);
  EXPECT_EQ(s.spin->Text(), "-");
  EXPECT_EQ(s.changes, 1);

  // With limits a number beyond them is put back inside when focus leaves.
  s.spin->SetMinValue(1);
  s.spin->SetMaxValue(10);
  s.f.drive.KeyTap(Key::Tab, kModShift);
  s.f.drive.Type("50");
  s.f.drive.KeyTap(Key::Tab);
  EXPECT_EQ(s.spin->Text(), "10");
}

TEST(SpinEdit, EditorDisabledKeepsTheTextButNotTheArrows) {
  SpinFixture s;
  s.spin->SetEditorEnabled(false);
  s.f.drive.Type("5");
  s.f.drive.KeyTap(Key::Delete);
  s.f.drive.KeyTap(Key::Delete, kModCtrl);
  s.f.drive.KeyTap(Key::End);
  s.f.drive.KeyTap(Key::Backspace, kModCtrl);
  s.f.host.SetClipboardText("9");
  s.f.drive.KeyTap(KeyFromCode('V'), kModCtrl);
  EXPECT_EQ(s.spin->Text(), "0");
  s.f.drive.KeyTap(Key::Up);
  EXPECT_EQ(s.spin->Text(), "1");
}

// The face of each arrow as presented: hot under the pointer, pressed while
// held on it, and neither on the other arrow while one is held.
TEST(SpinEdit, ArrowsLookHotAndPressed) {
  using theme::kSpinButton;
  using theme::kSpinButtonHot;
  using theme::kSpinButtonPressed;
  struct Step {
    const char* what = "";
    TPoint pointer;
    int press = 0;  // +1 press, -1 release, 0 neither
    TColor up = kSpinButton;
    TColor down = kSpinButton;
  };
  const Step steps[] = {
      {"over the up arrow", {kArrowX, kUpY}, 0, kSpinButtonHot, kSpinButton},
      {"over the down arrow", {kArrowX, kDownY}, 0, kSpinButton, kSpinButtonHot},
      {"down arrow pressed", {kArrowX, kDownY}, +1, kSpinButton, kSpinButtonPressed},
      {"held, moved to the up arrow", {kArrowX, kUpY}, 0, kSpinButton, kSpinButton},
      {"held, back on the down arrow", {kArrowX, kDownY}, 0, kSpinButton, kSpinButtonPressed},
      {"released", {kArrowX, kDownY}, -1, kSpinButton, kSpinButtonHot},
      {"over the text", {20, kTextY}, 0, kSpinButton, kSpinButton},
  };
  SpinFixture s;
  // Inside each arrow's face, clear of its frame and its glyph.
  const int faceX = kWidth - 1 - 17 + 2;
  for (const Step& step : steps) {
    s.MoveTo(step.pointer.X, step.pointer.Y);
    if (step.press > 0) s.f.drive.Press(mbLeft);
    if (step.press < 0) s.f.drive.Release(mbLeft);
    EXPECT_EQ(s.ScreenAt(faceX, 3), step.up) << step.what;
    EXPECT_EQ(s.ScreenAt(faceX, 13), step.down) << step.what;
  }
}

}  // namespace
}  // namespace mp
