// Font matches kept from one start to the next. Before fontconfig can answer
// a single match it reads its whole configuration (dozens of files), which
// was the largest part of the program's start. A match is kept with what it
// depended on — the configuration files and folders fontconfig read, its
// font and cache folders, the user's folders it would read if they were
// there, and the environment it looks at — and is used only while every one
// of them is as it was, and the font file itself too. The file is replaced
// whole (written beside it and renamed over it); one that is missing, cut
// short, damaged or not ours is only a miss, as is one that cannot be written.
//
// The folder may lie where others can reach it ($XDG_CACHE_HOME anywhere):
//   - it is used only while it is the user's own and nobody else may write
//     in it, and held open, so that it cannot be swapped for another;
//   - the file is taken only when it is a regular file of at most
//     kMaxFileBytes, never through a link, and read no further than that;
//   - the file beside it is made anew (never one that is there already, nor
//     through a link), readable by the user alone.
#pragma once

#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/graphics/font_match.h"

namespace mp {

// The environment variables a match depends on besides its files.
[[nodiscard]] std::span<const char* const> MatchEnvironment();

// What a configuration's matches depend on: files and folders by path.
[[nodiscard]] std::vector<std::string> MatchDependencies(FcConfig* config);

class FontMatchCache {
 public:
  // The largest file read. One start keeps a few hundred bytes of
  // environment, a line for each of the few dozen files and folders
  // fontconfig depends on and one per match: about 5 KB. A system with ten
  // times as many configuration files still fits; a larger file is not ours.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024;

  // Kept in the file at `path`, which is read now (nothing kept when it is
  // missing, unreadable, out of date, or in a folder not safely the user's).
  explicit FontMatchCache(const std::string& path);
  ~FontMatchCache();
  FontMatchCache(const FontMatchCache&) = delete;
  FontMatchCache& operator=(const FontMatchCache&) = delete;

  // Takes the matches in `text`, a cache file's whole contents: all of them
  // when the file is whole, ours and up to date, none otherwise.
  void ReadText(std::string_view text);

  // The match kept for the request while nothing it depended on changed.
  [[nodiscard]] std::optional<FontFile> Find(const std::string& name, TFontStyles style) const;
  // Keeps `file` as the match for the request, made with a configuration
  // that depends on `dependencies`, and writes the file again.
  void Keep(const std::string& name, TFontStyles style, const FontFile& file,
            const std::vector<std::string>& dependencies);

 private:
  struct Match {
    std::string name;
    TFontStyles style = 0;
    FontFile file;
    std::string fileState;  // the font file's as it was matched (see Stamp)
  };
  struct Stamp {
    std::string path;
    std::string state;  // the file's or folder's kind, size and time of change, or "absent"
  };

  void Read();
  void Write() const;

  int m_folder = -1;   // the file's folder, held open; -1: no cache at all
  std::string m_name;  // the file's name in it
  std::vector<Stamp> m_stamps;
  std::vector<Match> m_matches;
};

// The program's cache of font matches, used while the font file is not
// overridden; none (the default) matches afresh at every start.
void SetFontMatchCache(const std::string& path);
[[nodiscard]] FontMatchCache* ProgramFontMatchCache();
// Where the user's cache of font matches lives: in $XDG_CACHE_HOME (or
// ~/.cache) under mixpaint/, its folders made where missing; "" when there
// is no home to keep it in.
[[nodiscard]] std::string UserFontMatchCachePath();

}  // namespace mp
