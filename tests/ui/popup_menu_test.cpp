// The window's popup menu: where it opens, how its highlight moves, and how
// the window routes input to it, paints it and closes it.
#include "platform/ui/popup_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/theme/palette.h"
#include "tests/support/form_fixture.h"
#include "tests/ui/recording_controls.h"

namespace mp::testing {
namespace {

class PopupTest : public ::testing::Test {
 protected:
  PopupTest() {
    image = f.Add<Recorder<TControl>>("Image1", 100, 100, 50, 50);
    owner = f.Add<FocusRecorder>("Edit1", 300, 100, 60, 20);
    f.Show();
  }

  // Entries "A" (disabled), a separator, "B", "C" (disabled), "D", each
  // its own access key; each enabled one notes its caption in `chosen` when
  // chosen.
  std::vector<MenuEntry> Entries() {
    const auto note = [this](const char* what) { return [this, what] { chosen.push_back(what); }; };
    return {{"&A", false, note("A")},
            {},
            {"&B", true, note("B")},
            {"&C", false, note("C")},
            {"&D", true, note("D")}};
  }
  PopupMenu Alone(TPoint at, TSize client) { return {*owner, Entries(), at, client, {}}; }
  void Open(TPoint at, bool byKeyboard = false) {
    owner->SetFocus();
    f.form->OpenPopup(*owner, Entries(), at, byKeyboard);
  }
  [[nodiscard]] TPoint CentreOf(int entry) const {
    const TRect r = f.form->Popup()->EntryRect(entry);
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
  }
  [[nodiscard]] TColor ScreenAt(TPoint p) { return RGBFromPixel(f.host.Screen().Row(p.Y)[p.X]); }

  FormFixture f;
  Recorder<TControl>* image;
  FocusRecorder* owner;
  std::vector<std::string> chosen;
};

TEST_F(PopupTest, OpensBelowAndRightOfThePointWhereItFitsElseAboveOrLeft) {
  const TSize client{600, 400};
  const TRect first = Alone({0, 0}, client).Bounds();
  const TSize size{first.Width(), first.Height()};
  ASSERT_GT(size.Width, 0);
  ASSERT_GT(size.Height, 0);
  struct Case {
    const char* what;
    TPoint at;
    TSize client;
    TPoint want;
  };
  const std::vector<Case> cases = {
      {"room below and right", {10, 20}, client, {10, 20}},
      {"just room",
       {600 - size.Width, 400 - size.Height},
       client,
       {600 - size.Width, 400 - size.Height}},
      {"no room right: left of the point", {590, 20}, client, {590 - size.Width, 20}},
      {"no room below: above the point", {10, 395}, client, {10, 395 - size.Height}},
      {"no room on either: at the client's corner",
       {5, 5},
       {size.Width - 1, size.Height - 1},
       {0, 0}},
      {"a point far outside: from the client's edge",
       {-100000, 2000000000},
       client,
       {0, 400 - size.Height}},
  };
  for (const Case& c : cases) {
    const TRect b = Alone(c.at, c.client).Bounds();
    EXPECT_EQ(b.Left, c.want.X) << c.what;
    EXPECT_EQ(b.Top, c.want.Y) << c.what;
    EXPECT_EQ(b.Width(), size.Width) << c.what;
    EXPECT_EQ(b.Height(), size.Height) << c.what;
  }
}

TEST_F(PopupTest, TheHighlightSkipsWhatCannotBeChosenAndWraps) {
  PopupMenu menu = Alone({10, 10}, {600, 400});
  struct Step {
    const char* what;
    std::function<void()> act;
    int want;
  };
  const auto over = [&menu](int entry) {
    const TRect r = menu.EntryRect(entry);
    return TPoint{r.Left + 2, r.Top + 2};
  };
  const std::vector<Step> steps = {
      {"down from nothing: the first enabled", [&] { menu.Step(+1); }, 2},
      {"down skips the disabled one", [&] { menu.Step(+1); }, 4},
      {"down wraps around", [&] { menu.Step(+1); }, 2},
      {"up wraps around", [&] { menu.Step(-1); }, 4},
      {"home", [&] { menu.HighlightFirst(); }, 2},
      {"end", [&] { menu.HighlightLast(); }, 4},
      {"the pointer over a disabled entry: none", [&] { menu.PointerAt(over(3)); }, -1},
      {"over a separator: none", [&] { menu.PointerAt(over(1)); }, -1},
      {"over an enabled one", [&] { menu.PointerAt(over(2)); }, 2},
      {"outside the menu: none",
       [&] {
         menu.PointerAt({0, 0});
       },
       -1},
      {"up from nothing: the last enabled", [&] { menu.Step(-1); }, 4},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(menu.Highlighted(), s.want) << s.what;
  }

  // With nothing to choose nothing highlights.
  PopupMenu none(*owner, {{"A", false, {}}, {}}, {0, 0}, {600, 400}, {});
  none.Step(+1);
  none.HighlightLast();
  EXPECT_EQ(none.Highlighted(), -1);
}

TEST_F(PopupTest, AClickOnAnEnabledEntryClosesTheMenuThenChoosesIt) {
  Open({20, 20});
  f.drive.Pump();
  const TRect bounds = f.form->Popup()->Bounds();
  // Painted over the window, border and all.
  EXPECT_EQ(ScreenAt({bounds.Left, bounds.Top}), theme::kMenuBorder);
  // A click on a disabled entry or on a separator does nothing.
  f.drive.Click(mbLeft, CentreOf(3).X, CentreOf(3).Y);
  f.drive.Click(mbLeft, CentreOf(1).X, CentreOf(1).Y);
  ASSERT_NE(f.form->Popup(), nullptr);
  EXPECT_TRUE(chosen.empty());
  // A press on one entry and a release on another choose nothing either.
  f.drive.MoveTo(CentreOf(2).X, CentreOf(2).Y);
  f.drive.Press(mbLeft);
  f.drive.MoveTo(CentreOf(3).X, CentreOf(3).Y);
  f.drive.Release(mbLeft);
  EXPECT_TRUE(chosen.empty());
  f.drive.Click(mbLeft, CentreOf(4).X, CentreOf(4).Y);
  EXPECT_EQ(chosen, std::vector<std::string>{"D"});
  EXPECT_EQ(f.form->Popup(), nullptr);
  // The window shows what lay under it again.
  f.drive.Pump();
  EXPECT_EQ(ScreenAt({bounds.Left, bounds.Top}), ColorToRGB(clBtnFace));
}

// The press that opens the menu, held: released where it opened nothing is
// chosen, released on an entry after a move there that entry is.
TEST_F(PopupTest, ThePressThatOpenedItChoosesWhereItIsReleased) {
  for (const bool move : {false, true}) {
    f.drive.MoveTo(20, 20);
    f.drive.Press(mbRight);
    Open({20, 20});
    if (move) f.drive.MoveTo(CentreOf(2).X, CentreOf(2).Y);
    f.drive.Release(mbRight);
    EXPECT_EQ(f.form->Popup() == nullptr, move);
    EXPECT_EQ(chosen.size(), move ? 1U : 0U);
    f.form->ClosePopup();
  }
  // The menu opened by the keyboard: a release it never saw pressed chooses nothing.
  f.drive.MoveTo(50, 50);
  f.drive.Press(mbLeft);
  f.drive.Release(mbLeft);
  Open({20, 20}, true);
  f.drive.MoveTo(CentreOf(4).X, CentreOf(4).Y);
  f.drive.Release(mbLeft);
  EXPECT_NE(f.form->Popup(), nullptr);
  EXPECT_EQ(chosen.size(), 1U);
}

// The look: the highlighted entry in the highlight colours, a disabled
// entry's caption in grey, a separator's line, all on the menu's face.
// Captions are anti-aliased, so their ink is told by how dark it gets.
TEST_F(PopupTest, PaintsTheHighlightDisabledCaptionsAndSeparators) {
  Open({20, 20}, true);  // "B" highlighted
  f.drive.Pump();
  const auto channels = [](TColor c) {
    return std::array<int, 3>{c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
  };
  // The darkest and the lightest channel painted in the rectangle.
  const auto range = [&](const TRect& r) {
    int darkest = 255;
    int lightest = 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x) {
        for (const int v : channels(ScreenAt({x, y}))) {
          darkest = std::min(darkest, v);
          lightest = std::max(lightest, v);
        }
      }
    }
    return std::pair{darkest, lightest};
  };
  const PopupMenu& menu = *f.form->Popup();
  const TRect b = menu.EntryRect(2);
  EXPECT_EQ(ScreenAt({b.Left, b.Top}), ColorToRGB(clHighlight));
  EXPECT_GT(range(b).second, 240);  // white ink on the highlight
  const TRect c = menu.EntryRect(3);
  EXPECT_EQ(ScreenAt({c.Left, c.Top}), theme::kMenuFace);
  const auto [greyest, lightest] = range(c);
  // Grey ink, nothing darker.
  EXPECT_GE(greyest, channels(theme::kTextDisabled)[0]);
  EXPECT_LT(greyest, channels(theme::kMenuFace)[0] - 50);
  EXPECT_EQ(lightest, channels(theme::kMenuFace)[0]);
  EXPECT_LT(range(menu.EntryRect(4)).first, 64);  // black ink
  const TRect sep = menu.EntryRect(1);
  const int line = sep.Top + sep.Height() / 2;
  EXPECT_EQ(ScreenAt({sep.Left, line}), theme::kMenuSeparator);
  EXPECT_EQ(ScreenAt({sep.Right - 1, line}), theme::kMenuSeparator);
  EXPECT_EQ(ScreenAt({sep.Left, line - 1}), theme::kMenuFace);
}

TEST_F(PopupTest, TheKeyboardMovesTheHighlightAndChoosesOrCloses) {
  Open({20, 20}, true);
  EXPECT_EQ(f.form->Popup()->Highlighted(), 2);  // opened by the keyboard
  f.drive.KeyTap(Key::Down);
  f.drive.Type("x");  // typed text and other keys go nowhere
  f.drive.KeyTap(Key::Tab);
  EXPECT_TRUE(owner->keys.empty());
  EXPECT_TRUE(owner->typed.empty());
  EXPECT_EQ(f.form->ActiveControl(), owner);
  f.drive.KeyTap(Key::Enter);
  EXPECT_EQ(chosen, std::vector<std::string>{"D"});
  EXPECT_EQ(f.form->Popup(), nullptr);

  for (const Key close : {Key::Escape, Key::Apps}) {
    Open({20, 20}, true);
    f.drive.KeyTap(close);
    EXPECT_EQ(f.form->Popup(), nullptr);
  }
  Open({20, 20}, true);
  f.drive.KeyTap(Key::F10, kModShift);
  EXPECT_EQ(f.form->Popup(), nullptr);
  EXPECT_EQ(chosen.size(), 1U);

  // An access key chooses its entry, when that is enabled.
  Open({20, 20}, true);
  f.drive.KeyTap(KeyFromCode('C'));
  f.drive.KeyTap(KeyFromCode('B'), kModCtrl);
  EXPECT_EQ(chosen.size(), 1U);
  f.drive.KeyTap(KeyFromCode('B'));
  EXPECT_EQ(chosen, (std::vector<std::string>{"D", "B"}));
  EXPECT_EQ(f.form->Popup(), nullptr);
  // Space chooses too; neither key types its character once the menu is gone.
  Open({20, 20}, true);
  f.drive.KeyTap(Key::Space);
  EXPECT_EQ(chosen.size(), 3U);
  EXPECT_EQ(owner->typed, U"");
  f.drive.KeyTap(KeyFromCode('Q'));  // the next key types again
  EXPECT_EQ(owner->typed, U"q");
}

TEST_F(PopupTest, CaptionsShowWithoutTheirAccessMarks) {
  PopupMenu menu(*owner, {{"Fish && &chips", true, {}}, {"&&", true, {}}, {"Z&", true, {}}}, {0, 0},
                 {600, 400}, {});
  EXPECT_EQ(menu.Caption(0), "Fish & chips");
  EXPECT_EQ(menu.EntryWithAccessKey('C'), 0);
  EXPECT_EQ(menu.Caption(1), "&");
  EXPECT_EQ(menu.Caption(2), "Z&");
  EXPECT_EQ(menu.EntryWithAccessKey('F'), -1);
  EXPECT_EQ(menu.EntryWithAccessKey('Z'), -1);
}

TEST_F(PopupTest, APressOutsideClosesItAndReachesNothingUnderIt) {
  Open({200, 20});
  f.drive.MoveTo(110, 110);  // over Image1, which hears nothing while the menu is open
  f.drive.Press(mbLeft);
  EXPECT_EQ(f.form->Popup(), nullptr);
  f.drive.MoveTo(120, 120);  // the press drags nothing on Image1
  f.drive.Release(mbLeft);
  EXPECT_TRUE(image->log.empty());
  EXPECT_TRUE(chosen.empty());
  f.drive.MoveTo(121, 121);  // after the release Image1 hears the pointer again
  EXPECT_EQ(image->log, std::vector<std::string>{"move  21,21"});
}

TEST_F(PopupTest, ClosedWhenTheWindowOrItsOwnerGoes) {
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Case> cases = {
      {"the window is deactivated", [this] { f.drive.Deactivate(); }},
      {"the client area changes size", [this] { f.drive.Resize(500, 300); }},
      {"the focus moves elsewhere",
       [this] { f.form->FocusControl(nullptr, FocusReason::Program); }},
  };
  for (const Case& c : cases) {
    f.drive.Activate();
    Open({20, 20});
    ASSERT_NE(f.form->Popup(), nullptr) << c.what;
    c.act();
    EXPECT_EQ(f.form->Popup(), nullptr) << c.what;
  }
  f.drive.Activate();
  Open({20, 20});
  delete owner;  // its entries would act on it
  EXPECT_EQ(f.form->Popup(), nullptr);
}

}  // namespace
}  // namespace mp::testing
