// Font matches kept between starts: found again by the next start while
// nothing they depended on changed, forgotten once anything did; a damaged
// file of them is only a miss, and a hostile one, or a folder others can
// reach, is neither read nor written through.
#include "platform/graphics/font_match_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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

// Checks a file of font matches by writing it through one FontMatchCache and reading it through a
// newly made one, as the next start would. The fixture makes a folder with a font file, its
// dependencies and room for the cache; KeepOne stores a match there. The tests then change a
// dependency, the environment, the file's bytes or the folder around it, and look at what Find
// gives and what is left on disk. Environment variables belong to the whole process, so a test
// that sets them has to undo that before the next one runs.
std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  // A std::string must not be built from a null pointer, so an unset variable reads as an empty
  // one.
  return value != nullptr ? value : "";
}

class FontMatchCacheTest : public ::testing::Test {
 protected:
  // Also called by hand inside two of the tests, once per table row, so it has to work on a folder
  // that an earlier row has filled or spoiled.
  void SetUp() override {
    // The test's own name in the path keeps the tests of this suite out of each other's folder.
    m_folder = fs::temp_directory_path() /
               ("mixpaint-font-matches-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run or the row before left behind; a leftover cache file could
    // turn an expected miss into a hit.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder / "conf.d");
    // The user's own, whatever the umask: the cache is used only there.
    fs::permissions(m_folder, fs::perms::owner_all);
    Write(m_folder / "fonts.conf", "<fontconfig/>");
    Write(m_folder / "font.ttf", "a font");
    m_match = {(m_folder / "font.ttf").string(), 0};
    // A file, a folder and a path with nothing at it: three kinds of dependency, each changed in
    // its own way by the tests.
    m_dependencies = {(m_folder / "fonts.conf").string(), (m_folder / "conf.d").string(),
                      (m_folder / "user.conf").string()};  // the last one not there yet
    // Made long ago, so that a change now gives them another time.
    for (const char* name : {"fonts.conf", "conf.d", "font.ttf"}) {
      fs::last_write_time(m_folder / name,
                          fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
  }
  void TearDown() override { fs::remove_all(m_folder); }

  // The stream is a temporary, closed at the end of the statement, so the text is in the file when
  // this returns. An existing file is emptied first.
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  // Stream buffer iterators keep white space and newlines, so the bytes come back exactly. A file
  // that cannot be opened gives an empty string.
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  [[nodiscard]] std::string CachePath() const { return (m_folder / "matches").string(); }
  // The cache object is gone when this returns, so a later Find on a new object has to get its
  // answer from the file.
  void KeepOne() {
    FontMatchCache cache(CachePath());
    cache.Keep("MS Sans Serif", fsBold, m_match, m_dependencies);
  }

  fs::path m_folder;
  FontFile m_match;
  std::vector<std::string> m_dependencies;
};

// Name and style together make the key: the same name with another style misses, and so does
// another name with the same style.
TEST_F(FontMatchCacheTest, TheNextStartFindsWhatWasKeptForThatRequestOnly) {
  KeepOne();
  const FontMatchCache next(CachePath());
  EXPECT_EQ(next.Find("MS Sans Serif", fsBold), m_match);
  EXPECT_EQ(next.Find("MS Sans Serif", 0), std::nullopt);
  EXPECT_EQ(next.Find("Arial", fsBold), std::nullopt);
}

TEST_F(FontMatchCacheTest, AnyChangeToWhatTheMatchDependedOnForgetsIt) {
  // Each action runs after the match is kept. The font file is not in m_dependencies, so the last
  // row shows that the matched file is watched as well; its text grows from 6 bytes to 7.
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
    // Each row needs untouched files and a freshly kept match, or a miss could come from the
    // change made by the row before.
    SetUp();
    KeepOne();
    change();
    EXPECT_EQ(FontMatchCache(CachePath()).Find("MS Sans Serif", fsBold), std::nullopt);
    // SetUp restores files but not the environment, so the language is dropped here; for the other
    // rows this does nothing.
    unsetenv("FC_LANG");
  }
}

// The user's own fontconfig files count once they exist, in
// $XDG_CONFIG_HOME or, where that is not set, in ~/.config.
TEST_F(FontMatchCacheTest, TheUsersFontconfigFilesCountWhereFontconfigWouldReadThem) {
  // Both variables are replaced below, so their values are taken first and put back after the
  // loop.
  const std::string savedHome = EnvOrEmpty("HOME");
  const std::string savedConfigHome = EnvOrEmpty("XDG_CONFIG_HOME");
  const fs::path home = m_folder / "home";
  struct Case {
    const char* what;
    std::string configHome;  // "" for unset
    // The file the user adds later. It must not exist while the match is kept, since its appearing
    // is the change under test.
    fs::path written;
  };
  const std::vector<Case> cases = {
      {"XDG_CONFIG_HOME unset", "", home / ".config" / "fontconfig" / "fonts.conf"},
      {"XDG_CONFIG_HOME set", (m_folder / "config").string(),
       m_folder / "config" / "fontconfig" / "fonts.conf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both places are emptied, so neither row starts with a user's file already there.
    fs::remove_all(home);
    fs::remove_all(m_folder / "config");
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    if (c.configHome.empty()) {
      unsetenv("XDG_CONFIG_HOME");
    } else {
      setenv("XDG_CONFIG_HOME", c.configHome.c_str(), 1);
    }
    FcConfig* config = FcConfigCreate();  // the user's files count even with no others
    // MatchDependencies runs after the variables are set, so that the paths it gives can follow
    // this row's HOME and XDG_CONFIG_HOME.
    FontMatchCache(CachePath()).Keep("MS Sans Serif", fsBold, m_match, MatchDependencies(config));
    FcConfigDestroy(config);
    // Without a hit here the miss below would prove nothing, as the match might not have been kept
    // at all.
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
  // The second line with its newline. If the header took 10 bytes and the next newline stood at
  // 30, this would take 30 + 1 - 10 = 21 bytes.
  const std::string env =
      good.substr(header.size(), good.find('\n', header.size()) + 1 - header.size());
  // Holds the header and environment lines too, as it runs from the start to the first match line.
  // The row without stamps therefore puts those two back by hand.
  const std::string stamps = good.substr(0, good.find("match\t"));
  const std::string end = "end\n";
  // Built from a good file, so that most rows differ from it in one respect. The cut in the file's
  // name drops the end line and 4 more bytes. The last row gives its length, 7, because a leading
  // zero byte would otherwise end the string at once.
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
    // The object that has just met the damaged file must still be able to replace it, which the
    // new object on the next line confirms.
    cache.Keep("MS Sans Serif", fsBold, m_match, m_dependencies);
    EXPECT_EQ(FontMatchCache(CachePath()).Find("MS Sans Serif", fsBold), m_match);
  }
}

// The parent folder is not made beforehand. Keep has to return normally, and a new cache on the
// same path must find nothing.
TEST_F(FontMatchCacheTest, AFileThatCannotBeWrittenKeepsNothingAndHarmsNothing) {
  FontMatchCache cache((m_folder / "no-such-folder" / "matches").string());
  cache.Keep("MS Sans Serif", fsBold, m_match, m_dependencies);
  EXPECT_EQ(FontMatchCache((m_folder / "no-such-folder" / "matches").string())
                .Find("MS Sans Serif", fsBold),
            std::nullopt);
}

// Hostile things where the cache lives. Each is a miss (nothing taken from
// it), the program still gets its match, and nothing of the user's is
// written through; a folder others may reach is not used at all.
TEST_F(FontMatchCacheTest, HostileFilesAndFoldersAreNeitherReadNorWrittenThrough) {
  struct Case {
    const char* what;
    // Makes the hostile thing, and returns the cache's path to use.
    std::function<std::string()> make;
    bool keptForNextStart;  // the cache heals: the next start finds the match
    // Set for the row that gives the folder to another owner; the rest leave it at false.
    bool needsRoot = false;
  };
  const fs::path precious = m_folder / "precious";  // a file of the user's
  // The partial file's name ends in the process id, so the planted link must use this process's id
  // to be in the way.
  const auto pid = std::to_string(getpid());
  const Case cases[] = {
      {"a FIFO without a writer",
       [&] {
         // Opening a FIFO to read normally waits for a writer, so a plain open would hang here.
         EXPECT_EQ(mkfifo(CachePath().c_str(), 0600), 0);
         return CachePath();
       },
       true},
      {"a link to /dev/zero",
       [&] {
         // This device has no end, so reading until end of file would not finish.
         fs::create_symlink("/dev/zero", CachePath());
         return CachePath();
       },
       true},
      {"a link to a good file elsewhere",
       [&] {
         // The linked file holds a valid match, so a hit would show that the link had been
         // followed.
         KeepOne();
         fs::rename(CachePath(), m_folder / "elsewhere");
         fs::create_symlink(m_folder / "elsewhere", CachePath());
         return CachePath();
       },
       true},
      {"a huge file without a newline",
       [&] {
         std::ofstream(CachePath()) << "x";
         fs::resize_file(CachePath(), 300ULL << 20U);  // sparse: no disk spent
         return CachePath();
       },
       true},
      {"a good file grown past the bound",
       [&] {
         KeepOne();
         std::string text = Contents(CachePath());
         // The insertion alone is longer than kMaxFileBytes, so the file is past the bound however
         // short the good part is.
         text.insert(text.find("stamp\t"),
                     "stamp\t/none\tabsent\n" + std::string(FontMatchCache::kMaxFileBytes, '#'));
         Write(CachePath(), text);
         return CachePath();
       },
       true},
      {"a link planted at the partial file's name",
       [&] {
         fs::create_symlink(precious, CachePath() + ".new" + pid);
         return CachePath();
       },
       false},
      {"a folder others may write in",
       [&] {
         KeepOne();
         fs::permissions(m_folder, fs::perms::all);
         return CachePath();
       },
       false},
      {"a folder its group may write in",
       [&] {
         KeepOne();
         fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_all);
         return CachePath();
       },
       false},
      {"a folder that is a link",
       [&] {
         KeepOne();
         // The link leads back to the same folder and its good file, so a miss has to come from
         // the link in the path.
         fs::create_directory_symlink(m_folder, m_folder / "linked");
         return (m_folder / "linked" / "matches").string();
       },
       false},
      {"a folder of another user's",
       [&] {
         KeepOne();
         EXPECT_EQ(chown(m_folder.c_str(), 65534, 65534), 0);
         return CachePath();
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && geteuid() != 0) {
      std::printf("skipped \"%s\": making a folder another user's needs root\n", c.what);
      continue;
    }
    SetUp();
    // Written after SetUp, which empties the folder, and before make, since one row points a link
    // at it.
    Write(precious, "the user's own");
    const std::string path = c.make();
    // What a cache that is not to be used holds, to show it was not written.
    const std::string before =
        !c.keptForNextStart && fs::is_regular_file(CachePath()) ? Contents(CachePath()) : "";
    {
      FontMatchCache cache(path);
      EXPECT_EQ(cache.Find("MS Sans Serif", fsBold), std::nullopt);
      cache.Keep("MS Sans Serif", fsBold, m_match, m_dependencies);
      // The same object must answer from what it was just given, even where nothing may be written
      // to disk.
      EXPECT_EQ(cache.Find("MS Sans Serif", fsBold), m_match);
    }
    EXPECT_EQ(Contents(precious), "the user's own");
    if (c.keptForNextStart) {
      EXPECT_EQ(FontMatchCache(path).Find("MS Sans Serif", fsBold), m_match);
      // symlink_status does not follow links, so this fails if the planted link is still there and
      // merely leads to a good file.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(CachePath())));
      EXPECT_EQ(fs::status(CachePath()).permissions(),
                fs::perms::owner_read | fs::perms::owner_write);
    } else if (fs::is_regular_file(fs::symlink_status(CachePath()))) {
      EXPECT_EQ(Contents(CachePath()), before) << "the cache file was written";
    }
    // Ownership goes back before the permissions, and both before the next SetUp or TearDown has
    // to delete the folder.
    EXPECT_EQ(chown(m_folder.c_str(), geteuid(), getegid()), 0);
    fs::permissions(m_folder, fs::perms::owner_all);
  }
}

}  // namespace
}  // namespace mp
