#include "platform/graphics/font_match_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

namespace mp {

namespace {

constexpr std::string_view kHeader = "mixpaint font matches 2";
// The last line: a file without it was cut short.
constexpr std::string_view kEnd = "end";
constexpr char kSeparator = '\t';
// What fontconfig reads besides its files: where the user's files and fonts
// are, a configuration named instead of the system's, and the language its
// matching prefers.
constexpr const char* kWatchedEnvironment[] = {"FONTCONFIG_FILE",
                                               "FONTCONFIG_PATH",
                                               "FONTCONFIG_SYSROOT",
                                               "FC_LANG",
                                               "LC_ALL",
                                               "LC_CTYPE",
                                               "LANG",
                                               "HOME",
                                               "XDG_CONFIG_HOME",
                                               "XDG_DATA_HOME",
                                               "XDG_CACHE_HOME"};

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A path's kind, size and time of last change; "absent" when there is none.
std::string StateOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return "absent";
  return std::to_string(info.st_mode & S_IFMT) + ":" + std::to_string(info.st_size) + ":" +
         std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

std::string Environment() {
  std::string all;
  for (const char* name : kWatchedEnvironment) {
    all += name;
    all += '=';
    all += EnvOrEmpty(name);
    all += ';';
  }
  return all;
}

bool Storable(std::string_view text) {
  return text.find(kSeparator) == std::string_view::npos &&
         text.find('\n') == std::string_view::npos;
}

void AddLine(std::string& text, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) text += kSeparator;
    text += field;
    first = false;
  }
  text += '\n';
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(kSeparator, start);
    fields.push_back(line.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// A non-negative decimal number that fits an int, or nothing.
std::optional<int> Number(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

void AddAll(FcStrList* list, std::vector<std::string>& paths) {
  if (list == nullptr) return;
  while (FcChar8* path = FcStrListNext(list)) paths.emplace_back(reinterpret_cast<char*>(path));
  FcStrListDone(list);
}

std::string Parent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// The line at `pos` without its newline, `pos` moved past it; false at the
// end of the text and for a last line cut short.
bool NextLine(std::string_view text, std::size_t& pos, std::string& line) {
  const std::size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) return false;
  line.assign(text.substr(pos, end - pos));
  pos = end + 1;
  return true;
}

}  // namespace

std::vector<std::string> MatchDependencies(FcConfig* config) {
  std::vector<std::string> paths;
  if (config == nullptr) return paths;
  std::vector<std::string> files;
  AddAll(FcConfigGetConfigFiles(config), files);
  for (const std::string& file : files) {
    paths.push_back(file);
    // A file added beside it (to conf.d, say) changes the folder.
    paths.push_back(Parent(file));
  }
  AddAll(FcConfigGetFontDirs(config), paths);
  AddAll(FcConfigGetCacheDirs(config), paths);
  // The user's files and fonts, which fontconfig reads once they exist.
  const std::string home = EnvOrEmpty("HOME");
  std::string configHome = EnvOrEmpty("XDG_CONFIG_HOME");
  std::string dataHome = EnvOrEmpty("XDG_DATA_HOME");
  if (!home.empty()) {
    if (configHome.empty()) configHome = home + "/.config";
    if (dataHome.empty()) dataHome = home + "/.local/share";
    for (const char* name : {"/.fonts.conf", "/.fonts.conf.d", "/.fonts"})
      paths.push_back(home + name);
  }
  if (!configHome.empty()) {
    for (const char* name : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"}) {
      paths.push_back(configHome + name);
    }
  }
  if (!dataHome.empty()) paths.push_back(dataHome + "/fonts");
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

FontMatchCache::FontMatchCache(std::string path) : m_path(std::move(path)) {
  Read();
}

FontMatchCache FontMatchCache::FromText(std::string path, std::string_view text) {
  FontMatchCache cache;
  cache.m_path = std::move(path);
  cache.Parse(text);
  return cache;
}

void FontMatchCache::Read() {
  FilePtr file(std::fopen(m_path.c_str(), "r"));
  if (file == nullptr) return;
  std::string text;
  for (int c = std::fgetc(file.get()); c != EOF; c = std::fgetc(file.get())) {
    text += static_cast<char>(c);
  }
  Parse(text);
}

void FontMatchCache::Parse(std::string_view text) {
  std::size_t pos = 0;
  std::string line;
  if (!NextLine(text, pos, line) || line != kHeader) return;
  std::string env;
  AddLine(env, {"env", Environment()});
  if (!NextLine(text, pos, line) || line + '\n' != env) return;
  std::vector<Stamp> stamps;
  std::vector<Match> matches;
  for (;;) {
    if (!NextLine(text, pos, line)) return;  // cut short
    if (line == kEnd) break;
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() == 3 && fields[0] == "stamp") {
      // Any change since the matches were made makes them all unsure.
      if (StateOf(fields[1]) != fields[2]) return;
      stamps.push_back({fields[1], fields[2]});
    } else if (fields.size() == 6 && fields[0] == "match") {
      const std::optional<int> style = Number(fields[2]);
      const std::optional<int> index = Number(fields[3]);
      if (!style || !index || fields[5].empty()) return;
      // A font file replaced where it was is another font.
      if (StateOf(fields[5]) != fields[4]) continue;
      matches.push_back(
          {fields[1], static_cast<TFontStyles>(*style), {fields[5], *index}, fields[4]});
    } else {
      return;  // not a file of ours
    }
  }
  if (stamps.empty() || pos != text.size()) return;
  m_stamps = std::move(stamps);
  m_matches = std::move(matches);
}

std::optional<FontFile> FontMatchCache::Find(const std::string& name, TFontStyles style) const {
  for (const Match& match : m_matches) {
    if (match.name == name && match.style == style) return match.file;
  }
  return std::nullopt;
}

void FontMatchCache::Keep(const std::string& name, TFontStyles style, const FontFile& file,
                          const std::vector<std::string>& dependencies) {
  if (!Storable(name) || !Storable(file.path) || file.path.empty() || dependencies.empty()) return;
  std::vector<Stamp> stamps;
  for (const std::string& path : dependencies) {
    if (!Storable(path)) return;
    stamps.push_back({path, StateOf(path)});
  }
  // Matches made under other dependencies are not kept beside this one.
  const bool sameDependencies = stamps.size() == m_stamps.size() &&
                                std::equal(stamps.begin(), stamps.end(), m_stamps.begin(),
                                           [](const Stamp& a, const Stamp& b) {
                                             return a.path == b.path && a.state == b.state;
                                           });
  if (!sameDependencies) m_matches.clear();
  m_stamps = std::move(stamps);
  std::erase_if(m_matches, [&](const Match& m) { return m.name == name && m.style == style; });
  m_matches.push_back({name, style, file, StateOf(file.path)});
  Write();
}

void FontMatchCache::Write() const {
  // Written beside the file and renamed over it, so that a reader never
  // sees half a file.
  const std::string partial = m_path + ".new" + std::to_string(getpid());
  {
    FilePtr file(std::fopen(partial.c_str(), "w"));
    if (file == nullptr) return;
    std::string text(kHeader);
    text += '\n';
    AddLine(text, {"env", Environment()});
    for (const Stamp& stamp : m_stamps) AddLine(text, {"stamp", stamp.path, stamp.state});
    for (const Match& match : m_matches) {
      AddLine(text, {"match", match.name, std::to_string(match.style),
                     std::to_string(match.file.index), match.fileState, match.file.path});
    }
    text += kEnd;
    text += '\n';
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    // The last bytes reach the file only when it is closed.
    if (!written || std::fclose(file.release()) != 0) {
      std::remove(partial.c_str());
      return;
    }
  }
  if (std::rename(partial.c_str(), m_path.c_str()) != 0) std::remove(partial.c_str());
}

namespace {

std::unique_ptr<FontMatchCache>& CacheStorage() {
  static std::unique_ptr<FontMatchCache> cache;
  return cache;
}

}  // namespace

void SetFontMatchCache(std::string path) {
  CacheStorage() = path.empty() ? nullptr : std::make_unique<FontMatchCache>(std::move(path));
}

std::string UserFontMatchCachePath() {
  std::string folder = EnvOrEmpty("XDG_CACHE_HOME");
  if (!folder.starts_with('/')) {
    folder = EnvOrEmpty("HOME");
    if (!folder.starts_with('/')) return "";
    folder += "/.cache";
  }
  constexpr mode_t kPrivate = 0700;
  mkdir(folder.c_str(), kPrivate);  // fails harmlessly where it exists
  folder += "/mixpaint";
  mkdir(folder.c_str(), kPrivate);
  return folder + "/font-matches";
}

FontMatchCache* ProgramFontMatchCache() {
  return CacheStorage().get();
}

}  // namespace mp
