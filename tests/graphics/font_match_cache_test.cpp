// Font matches kept between starts: found again by the next start while
// nothing they depended on changed, forgotten once anything did, and a
// damaged file of them is only a miss.
#include "platform/graphics/font_match_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mp {
namespace {

namespace fs = std::filesystem;

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

class FontMatchCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() /
               ("mixpaint-font-matches-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_folder);
    fs::create_directories(m_folder / "conf.d");
    Write(m_folder / "fonts.conf", "<fontconfig/>");
    Write(m_folder / "font.ttf", "a font");
    m_match = {(m_folder / "font.ttf").string(), 0};
    m_dependencies = {(m_folder / "fonts.conf").string(), (m_folder / "conf.d").string(),
                      (m_folder / "user.conf").string()};  // the last one not there yet
    // Made long ago, so that a change now gives them another time.
    for (const char* name : {"fonts.conf", "conf.d", "font.ttf"}) {
      fs::last_write_time(m_folder / name,
                          fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
  }
  void TearDown() override { fs::remove_all(m_folder); }

  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  [[nodiscard]] std::string CachePath() const { return (m_folder / "matches").string(); }
  void KeepOne() {
    FontMatchCache cache(CachePath());
    cache.Keep("MS Sans Serif", fsBold, m_match, m_dependencies);
  }

  fs::path m_folder;
  FontFile m_match;
  std::vector<std::string> m_dependencies;
};

TEST_F(FontMatchCacheTest, TheNextStartFindsWhatWasKeptForThatRequestOnly) {
  KeepOne();
  const FontMatchCache next(CachePath());
  EXPECT_EQ(next.Find("MS Sans Serif", fsBold), m_match);
  EXPECT_EQ(next.Find("MS Sans Serif", 0), std::nullopt);
  EXPECT_EQ(next.Find("Arial", fsBold), std::nullopt);
}

TEST_F(FontMatchCacheTest, AnyChangeToWhatTheMatchDependedOnForgetsIt) {
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"a configuration file rewritten",
       [&] { Write(m_folder / "fonts.conf", "<fontconfig><dir>/x</dir></fontconfig>"); }},
      {"a configuration file removed", [&] { fs::remove(m_folder / "fonts.conf"); }},
      {"a file added to a folder", [&] { Write(m_folder / "conf.d" / "99-new.conf", "<x/>"); }},
      {"a file that was not there made", [&] { Write(m_folder / "user.conf", "<x/>"); }},
      {"the language fontconfig prefers", [] { setenv("FC_LANG", "de", 1); }},
      {"the font file replaced where it was", [&] { Write(m_folder / "font.ttf", "another"); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    SetUp();
    KeepOne();
    change();
    EXPECT_EQ(FontMatchCache(CachePath()).Find("MS Sans Serif", fsBold), std::nullopt);
    unsetenv("FC_LANG");
  }
}

// The user's own fontconfig files count once they exist, in
// $XDG_CONFIG_HOME or, where that is not set, in ~/.config.
TEST_F(FontMatchCacheTest, TheUsersFontconfigFilesCountWhereFontconfigWouldReadThem) {
  const std::string savedHome = EnvOrEmpty("HOME");
  const std::string savedConfigHome = EnvOrEmpty("XDG_CONFIG_HOME");
  const fs::path home = m_folder / "home";
  struct Case {
    const char* what;
    std::string configHome;  // "" for unset
    fs::path written;
  };
  const std::vector<Case> cases = {
      {"XDG_CONFIG_HOME unset", "", home / ".config" / "fontconfig" / "fonts.conf"},
      {"XDG_CONFIG_HOME set", (m_folder / "config").string(),
       m_folder / "config" / "fontconfig" / "fonts.conf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home);
    fs::remove_all(m_folder / "config");
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    if (c.configHome.empty()) {
      unsetenv("XDG_CONFIG_HOME");
    } else {
      setenv("XDG_CONFIG_HOME", c.configHome.c_str(), 1);
    }
    FontMatchCache(CachePath())
        .Keep("MS Sans Serif", fsBold, m_match, MatchDependencies(FcConfigGetCurrent()));
    ASSERT_EQ(FontMatchCache(CachePath()).Find("MS Sans Serif", fsBold), m_match);
    fs::create_directories(c.written.parent_path());
    Write(c.written, "<fontconfig/>");
    EXPECT_EQ(FontMatchCache(CachePath()).Find("MS Sans Serif", fsBold), std::nullopt);
  }
  setenv("HOME", savedHome.c_str(), 1);
  if (savedConfigHome.empty()) {
    unsetenv("XDG_CONFIG_HOME");
  } else {
    setenv("XDG_CONFIG_HOME", savedConfigHome.c_str(), 1);
  }
}

TEST_F(FontMatchCacheTest, ADamagedFileIsAMissAndIsWrittenAnew) {
  KeepOne();
  std::ifstream in(CachePath());
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string header = good.substr(0, good.find('\n') + 1);
  const std::string env =
      good.substr(header.size(), good.find('\n', header.size()) + 1 - header.size());
  const std::string stamps = good.substr(0, good.find("match\t"));
  const std::string end = "end\n";
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"empty", ""},
      {"another header", "mixpaint font matches 0\n" + good.substr(header.size())},
      {"no stamps", header + env + good.substr(stamps.size())},
      {"a line of something else", stamps + "garbage\n" + good.substr(stamps.size())},
      {"something after its end", good + "garbage\n"},
      {"a style that is no number", stamps + "match\tMS Sans Serif\tbold\t0\tx\tx\n" + end},
      {"an index too large", stamps + "match\tMS Sans Serif\t1\t99999999999\tx\tx\n" + end},
      {"cut in the middle", good.substr(0, good.size() / 2)},
      {"cut in the font file's name", good.substr(0, good.size() - end.size() - 4)},
      {"cut before its end", good.substr(0, good.size() - end.size())},
      {"bytes of every value", std::string("\0\x01\xff\t\t\n\n", 7)},
  };
  for (const auto& [what, text] : damaged) {
    SCOPED_TRACE(what);
    Write(CachePath(), text);
    FontMatchCache cache(CachePath());
    EXPECT_EQ(cache.Find("MS Sans Serif", fsBold), std::nullopt);
    cache.Keep("MS Sans Serif", fsBold, m_match, m_dependencies);
    EXPECT_EQ(FontMatchCache(CachePath()).Find("MS Sans Serif", fsBold), m_match);
  }
}

TEST_F(FontMatchCacheTest, AFileThatCannotBeWrittenKeepsNothingAndHarmsNothing) {
  FontMatchCache cache((m_folder / "no-such-folder" / "matches").string());
  cache.Keep("MS Sans Serif", fsBold, m_match, m_dependencies);
  EXPECT_EQ(FontMatchCache((m_folder / "no-such-folder" / "matches").string())
                .Find("MS Sans Serif", fsBold),
            std::nullopt);
}

}  // namespace
}  // namespace mp
