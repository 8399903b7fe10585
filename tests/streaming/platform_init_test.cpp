// Starting the platform: windows come from the embedded definitions and the
// application gets MAINICON, or no icon when it cannot be decoded.
#include "platform/streaming/platform_init.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/host/headless/headless_host.h"
#include "platform/resources/ico_decoder.h"
#include "platform/resources/resources.h"
#include "platform/streaming/definition_error.h"
#include "src/main_form.h"

namespace mp {
namespace {

// Starts the platform on a headless host and checks what the application ends up with: its icon,
// its windows, or an error for a window class that has no definition. The fixture builds a new
// host and application for each test, and the test calls InitializePlatform itself, so it can
// change the resources first. The host is declared before the application built on it and is
// therefore destroyed after it.
class PlatformInitTest : public ::testing::Test {
 protected:
  PlatformInitTest() : app(std::make_unique<TApplication>(host, "test")) {}

  HeadlessHost host;
  std::unique_ptr<TApplication> app;
};

TEST_F(PlatformInitTest, GivesTheApplicationMainIcon) {
  InitializePlatform(*app);
  ASSERT_NE(app->Icon(), nullptr);
  const IconImage expected = DecodeIcon(*FindResource(RT_GROUP_ICON, "MAINICON"));
  EXPECT_EQ(app->Icon()->width, 32);
  EXPECT_EQ(app->Icon()->height, 32);
  EXPECT_EQ(app->Icon()->argb, expected.argb);
}

TEST_F(PlatformInitTest, CreateFormBuildsTheWindowFromItsResource) {
  InitializePlatform(*app);
  int calls = 0;
  // Set before CreateForm, so a handler fired while the definition loads would be counted.
  app->SetMethodObserver([&](const TForm&, const std::string&) { ++calls; });
  TForm1* built = nullptr;
  app->CreateForm(built);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(app->MainForm(), built);
  EXPECT_EQ(built->Name(), "Form1");
  ASSERT_NE(built->Button1, nullptr);
  EXPECT_EQ(built->Button1->Caption(), "цвет");
  EXPECT_EQ(calls, 0) << "no handler ran while the window was built";
}

TEST_F(PlatformInitTest, AWindowClassWithoutADefinitionFails) {
  InitializePlatform(*app);
  TForm plain(nullptr);
  try {
    LoadFormFromResources(plain);
    ADD_FAILURE() << "built without a definition";
  } catch (const DefinitionError& error) {
    // The definition is looked up by the class name in capitals: TForm gives TFORM.
    EXPECT_STREQ(error.what(), "the program carries no window definition TFORM for TForm");
    EXPECT_EQ(error.Line(), 0);
  }

  TForm* ref = nullptr;
  EXPECT_THROW(app->CreateForm(ref), DefinitionError);
  EXPECT_EQ(ref, nullptr) << "cleared again when building fails";
}

TEST_F(PlatformInitTest, ABrokenIconLeavesTheApplicationWithoutOne) {
  const ResourceBytes original = *FindResource(RT_GROUP_ICON, "MAINICON");
  static const std::array<std::uint8_t, 8> kBroken = {0, 0, 1, 0, 1, 0, 32, 32};
  RegisterResource(RT_GROUP_ICON, "MAINICON", kBroken);
  EXPECT_EQ(LoadMainIcon(), nullptr);
  InitializePlatform(*app);
  EXPECT_EQ(app->Icon(), nullptr);
  // Registration reaches beyond this application, so a later test in the same process would start
  // with the broken icon without this. The EXPECT checks above do not return on failure, so this
  // line still runs after one.
  RegisterResource(RT_GROUP_ICON, "MAINICON", original);
}

}  // namespace
}  // namespace mp
