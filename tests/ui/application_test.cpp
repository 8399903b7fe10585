// The loop: errors shown in a message box, the title, timers, ownership.
#include <gtest/gtest.h>
#include <malloc.h>

#include <stdexcept>

#include "platform/ui/timer.h"
#include "tests/support/form_fixture.h"
#include "tests/ui/recording_controls.h"

namespace mp::testing {
namespace {

TEST(ApplicationTest, AnErrorInAHandlerIsShownAndTheLoopGoesOn) {
  FormFixture f;
  auto* image = f.Add<TControl>("Image1", 10, 10, 50, 50);
  int calls = 0;
  image->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    ++calls;
    throw std::runtime_error("Access violation at address 0");
  };
  f.Show();
  f.drive.Click(mbLeft, 20, 20);
  f.drive.Click(mbRight, 20, 20);
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(f.host.MessageBoxes(), 2);
  EXPECT_EQ(f.host.Messages()[0], "test: Access violation at address 0.");
  // The press that threw still took the capture; its release ended it.
  EXPECT_EQ(f.form->CaptureControl(), nullptr);
}

// Whatever a timer's callback throws, a standard error or not, is shown and
// the loop goes on, the timer repeating as before.
TEST(ApplicationTest, AnythingATimerThrowsIsShownAndTheLoopGoesOn) {
  FormFixture f;
  f.Show();
  int ticks = 0;
  Timer throwing(f.app->Timers(), [&] {
    ++ticks;
    if (ticks == 1) throw std::runtime_error("Disk full");
    throw 42;
  });
  throwing.Start(10, 10);
  f.drive.Wait(25);
  EXPECT_EQ(ticks, 2);
  const std::vector<std::string> expected = {"test: Disk full.", "test: Unknown error."};
  EXPECT_EQ(f.host.Messages(), expected);
  EXPECT_TRUE(throwing.Active());
}

// Bytes the C library's allocator holds for the program, or 0 where it
// cannot tell (a sanitizer's allocator).
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The window's frame and the screen's copy of it are made anew at each size,
// so a window made large and then small again gives the memory back.
TEST(ApplicationTest, AWindowMadeSmallAgainGivesBackItsFrames) {
  FormFixture f;
  f.Show();
  const std::size_t before = HeapInUse();
  if (before == 0) GTEST_SKIP() << "the allocator does not say what it holds";
  f.drive.Resize(4000, 3000);  // two frames of about 47 MB
  EXPECT_GT(HeapInUse(), before + (std::size_t{80} << 20U));
  f.drive.Resize(600 + 16, 400 + 39);
  EXPECT_LT(HeapInUse(), before + (std::size_t{1} << 20U));
}

TEST(ApplicationTest, MessageTextEndsWithAFullStopAfterCharactersAboveIt) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {{"Error", "Error."}, {"Done.", "Done."}, {"Why?", "Why?."},
                        {"100", "100."},     {"a-", "a-"},       {"", ""},
                        {"(x)", "(x)"},      {"end/", "end/."}};
  for (const Case& c : cases) EXPECT_EQ(TApplication::MessageText(c.text), c.shown) << c.text;
}

TEST(ApplicationTest, TitleComesFromTheExecutableName) {
  EXPECT_EQ(TApplication::TitleFromPath("/usr/bin/mixpaint"), "mixpaint");
  EXPECT_EQ(TApplication::TitleFromPath("./MixPaint.Debug.bin"), "Mixpaint");
  EXPECT_EQ(TApplication::TitleFromPath("PAINT"), "Paint");
}

TEST(ApplicationTest, TimersRunInDueOrderAtTheirTimes) {
  FormFixture f;
  f.Show();
  std::vector<std::string> fired;
  Timer once(f.app->Timers(), [&] { fired.push_back("once@" + std::to_string(f.host.NowMs())); });
  Timer repeat(f.app->Timers(),
               [&] { fired.push_back("repeat@" + std::to_string(f.host.NowMs())); });
  repeat.Start(100, 50);
  once.Start(150);
  f.drive.Wait(99);
  EXPECT_TRUE(fired.empty());
  f.drive.Wait(101);
  // At the same time, the timer scheduled first runs first.
  const std::vector<std::string> expected = {"repeat@100", "once@150", "repeat@150", "repeat@200"};
  EXPECT_EQ(fired, expected);
  repeat.Stop();
  f.drive.Wait(1000);
  EXPECT_EQ(fired.size(), 4U);
}

TEST(ApplicationTest, AnOwnerFreesWhatItOwnsLastFirst) {
  std::vector<std::string> freed;
  struct Tracked : TComponent {
    Tracked(TComponent* owner, std::string n, std::vector<std::string>& log)
        : TComponent(owner), name(std::move(n)), out(log) {}
    ~Tracked() override { out.push_back(name); }
    std::string name;
    std::vector<std::string>& out;
  };
  {
    TComponent root(nullptr);
    auto* a = new Tracked(&root, "a", freed);
    new Tracked(a, "a.child", freed);
    new Tracked(&root, "b", freed);
    auto* c = new Tracked(&root, "c", freed);
    delete c;  // leaves its owner's list
  }
  // An owner's own destructor runs before it frees what it owns.
  const std::vector<std::string> expected = {"c", "b", "a", "a.child"};
  EXPECT_EQ(freed, expected);
}

TEST(ApplicationTest, OnlyWhatWasInvalidatedIsPresented) {
  FormFixture f;
  auto* image = f.Add<TControl>("Image1", 10, 10, 50, 50);
  f.Show();
  const long long before = f.host.PresentedPixels();
  image->InvalidateRect({0, 0, 4, 3});
  f.drive.Pump();
  EXPECT_EQ(f.host.PresentedPixels() - before, 12);
  image->SetVisible(false);  // the place it leaves shows the window again
  f.drive.Pump();
  EXPECT_EQ(f.host.PresentedPixels() - before, 12 + 50 * 50);
}

}  // namespace
}  // namespace mp::testing
