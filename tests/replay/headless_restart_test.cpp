// A headless host restarted for a new program, as the whole-program fuzz
// target reuses one: the program starts on it as on a new host.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/driver/headless_driver.h"
#include "platform/host/headless/headless_host.h"
#include "src/main_form.h"
#include "src/program.h"
#include "tools/replay/dump.h"

namespace mp {
namespace {

// The state block right after the start, with the host's own counters.
std::string StateAfterStart(HeadlessHost& host) {
  CurrentColor = clBlack;
  const std::unique_ptr<TApplication> app = StartProgram(host, "mixpaint");
  HeadlessDriver drive(host, *app);
  app->ShowMainForm();
  drive.Pump();
  drive.Shown();
  std::string state = replay::FormatState(*Form1, host, {});
  state += "presented=" + std::to_string(host.PresentedPixels()) +
           " pointer calls=" + std::to_string(host.PointerCalls()) +
           " visible=" + std::to_string(static_cast<int>(host.Visible())) + "\n";
  Form1 = nullptr;
  return state;
}

TEST(HeadlessRestartTest, TheProgramStartsOnARestartedHostAsOnANewOne) {
  HeadlessSettings settings;
  settings.screen = {1024, 768};
  HeadlessHost fresh(settings);
  const std::string expected = StateAfterStart(fresh);

  HeadlessHost host(settings);
  {
    // A session that leaves everything the host keeps changed: the clock,
    // both selections, a beep, the window maximised and pressed on.
    CurrentColor = clBlack;
    const std::unique_ptr<TApplication> app = StartProgram(host, "mixpaint");
    HeadlessDriver drive(host, *app);
    app->ShowMainForm();
    drive.Pump();
    drive.Shown();
    host.SetClipboardText("copied");
    host.SetClipboardText(Selection::Primary, "selected");
    drive.Type("x");  // the spin field refuses a letter with a beep
    drive.Maximize();
    drive.MoveTo(300, 300);
    drive.Press(mbLeft);
    drive.Wait(700);
    ASSERT_GT(host.Beeps(), 0);
    ASSERT_TRUE(host.Captured());
    Form1 = nullptr;
  }
  host.Restart();
  EXPECT_FALSE(host.Visible());
  EXPECT_EQ(host.Screen().width, 0);
  EXPECT_EQ(StateAfterStart(host), expected);
}

}  // namespace
}  // namespace mp
