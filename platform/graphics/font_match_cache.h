// Font matches kept from one start to the next. Before fontconfig can answer
// a single match it reads its whole configuration (dozens of files), which
// was the largest part of the program's start. A match is kept with what it
// depended on — the configuration files and folders fontconfig read, its
// font and cache folders, the user's folders it would read if they were
// there, and the environment it looks at — and is used only while every one
// of them is as it was, and the font file itself too. The file is replaced
// whole (written beside it and renamed over it); one that is missing, cut
// short, damaged or not ours is only a miss, as is one that cannot be written.
#pragma once

#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/graphics/font_match.h"

namespace mp {

// What a configuration's matches depend on: files and folders by path.
[[nodiscard]] std::vector<std::string> MatchDependencies(FcConfig* config);

class FontMatchCache {
 public:
  // Kept in the file at `path`, which is read now (nothing kept when it is
  // missing, unreadable or out of date).
  explicit FontMatchCache(std::string path);
  // The cache that `text`, the whole of a file's contents, holds, kept at
  // `path` from here on (nothing read there).
  static FontMatchCache FromText(std::string path, std::string_view text);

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

  FontMatchCache() = default;
  void Read();
  // Takes the stamps and matches of a file's text, when it is a whole file
  // of ours and nothing it depended on changed.
  void Parse(std::string_view text);
  void Write() const;

  std::string m_path;
  std::vector<Stamp> m_stamps;
  std::vector<Match> m_matches;
};

// The program's cache of font matches, used while the font file is not
// overridden; none (the default) matches afresh at every start.
void SetFontMatchCache(std::string path);
[[nodiscard]] FontMatchCache* ProgramFontMatchCache();
// Where the user's cache of font matches lives: in $XDG_CACHE_HOME (or
// ~/.cache) under mixpaint/, its folders made where missing; "" when there
// is no home to keep it in.
[[nodiscard]] std::string UserFontMatchCachePath();

}  // namespace mp
