// The decimal separator comes from the user's locale settings, and the
// program keeps reading and printing numbers in the C locale afterwards.
#include "platform/host/sdl/user_locale.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace mp {
namespace {

// Compiles the German locale into a folder of this run's own, as a machine
// without it installed has none to load.
std::filesystem::path GermanLocaleFolder() {
  if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE")) return {};
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("mixpaint-locale-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  // localedef warns (and exits 1) about details of the source it still
  // compiles: whether it made the locale is told by the folder, not the status.
  const bool ran = std::system(command.c_str()) != -1;
  if (!ran || !std::filesystem::exists(dir / "de_DE.UTF-8")) {
    std::filesystem::remove_all(dir);
    return {};
  }
  return dir;
}

TEST(UserLocale, SeparatorOfTheUsersLocaleAndTheCLocaleKept) {
  const std::filesystem::path folder = GermanLocaleFolder();
  if (folder.empty()) GTEST_SKIP() << "cannot build the de_DE locale here (localedef, locales)";
  setenv("LOCPATH", folder.c_str(), 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(UserDecimalSeparator(), ",");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  EXPECT_STREQ(printed, "1.5");

  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(UserDecimalSeparator(), ".");
  // A locale that cannot be loaded falls back to the full stop.
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(UserDecimalSeparator(), ".");
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mp
