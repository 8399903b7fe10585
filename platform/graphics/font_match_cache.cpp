#include "platform/graphics/font_match_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// An unset variable and an empty one give the same result, so switching between the two does not
// make the file out of date.
std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A path's kind, size and time of last change; "absent" when there is none.
std::string StateOf(const std::string& path) {
  // Only the type bits of the mode count, so a change of permissions alone does not alter the
  // state. On Linux a regular file of 1200 bytes changed at 50 s and 7 ns gives "32768:1200:50.7".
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

// Tabs split fields and line breaks split lines, and nothing is escaped, so text holding either
// could not be read back as it was written.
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

// Empty fields are kept: "a", tab, tab, "b" gives three fields, and a tab at the end adds an empty
// last one. Read relies on this when it counts fields.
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
  // Nine digits reach at most 999999999, below the largest 32-bit int, so the loop cannot
  // overflow. Signs and spaces are refused.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Copies the strings and then frees the list with FcStrListDone, so the caller must not use the
// list again.
void AddAll(FcStrList* list, std::vector<std::string>& paths) {
  if (list == nullptr) return;
  while (FcChar8* path = FcStrListNext(list)) paths.emplace_back(reinterpret_cast<char*>(path));
  FcStrListDone(list);
}

std::string Parent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // "/etc/fonts/fonts.conf" gives "/etc/fonts", while "/x" and a name without a slash both give
  // "/".
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// The lines of a file's text, one at a time.
class Lines {
 public:
  explicit Lines(std::string_view text) : m_rest(text) {}
  // A whole line; false at the end of the text and for a last line cut short.
  bool Next(std::string& line) {
    const std::size_t end = m_rest.find('\n');
    if (end == std::string_view::npos) return false;
    line.assign(m_rest.substr(0, end));
    m_rest.remove_prefix(end + 1);
    return true;
  }
  [[nodiscard]] bool AtEnd() const { return m_rest.empty(); }

 private:
  std::string_view m_rest;
};

class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  [[nodiscard]] int Get() const { return m_fd; }
  // Closes it now: whether the last bytes written reached the file.
  bool Close() { return close(std::exchange(m_fd, -1)) == 0; }

 private:
  int m_fd;
};

// The folder `path` names, held open, while it is the user's own and nobody
// else may write in it; -1 otherwise. A link is not followed.
int OpenPrivateFolder(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
      (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The whole of the regular file `name` in `folder` when it holds at most
// `maxBytes`. Opening does not wait (for a FIFO's writer, say) and does not
// follow a link.
std::optional<std::string> ReadBounded(int folder, const std::string& name, std::size_t maxBytes) {
  const Fd file(
      openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) return std::nullopt;
  struct stat info {};
  if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<unsigned long long>(info.st_size) > maxBytes) {
    return std::nullopt;
  }
  // One byte more than the bound shows a file that grew since.
  std::string text(maxBytes + 1, '\0');
  std::size_t size = 0;
  while (size < text.size()) {
    const ssize_t got = read(file.Get(), text.data() + size, text.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  if (size > maxBytes) return std::nullopt;
  text.resize(size);
  return text;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

std::span<const char* const> MatchEnvironment() {
  return kWatchedEnvironment;
}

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
  // Sorted and without duplicates, the same set of paths comes out in the same order each time,
  // which Keep needs because it compares stamps position by position.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

FontMatchCache::FontMatchCache(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  m_name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (m_name.empty()) return;
  m_folder = OpenPrivateFolder(slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash));
  Read();
}

FontMatchCache::~FontMatchCache() {
  if (m_folder >= 0) close(m_folder);
}

void FontMatchCache::Read() {
  if (m_folder < 0) return;
  if (const std::optional<std::string> text = ReadBounded(m_folder, m_name, kMaxFileBytes)) {
    ReadText(*text);
  }
}

void FontMatchCache::ReadText(std::string_view text) {
  Lines lines(text);
  std::string line;
  if (!lines.Next(line) || line != kHeader) return;
  std::string env;
  AddLine(env, {"env", Environment()});
  if (!lines.Next(line) || line + '\n' != env) return;
  std::vector<Stamp> stamps;
  std::vector<Match> matches;
  for (;;) {
    if (!lines.Next(line)) return;  // cut short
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
  if (stamps.empty() || !lines.AtEnd()) return;
  m_stamps = std::move(stamps);
  m_matches = std::move(matches);
}

// Compares name and style exactly. File states are not looked at again here; they were checked
// when the cache was read.
std::optional<FontFile> FontMatchCache::Find(const std::string& name, TFontStyles style) const {
  for (const Match& match : m_matches) {
    if (match.name == name && match.style == style) return match.file;
  }
  return std::nullopt;
}

void FontMatchCache::Keep(const std::string& name, TFontStyles style, const FontFile& file,
                          const std::vector<std::string>& dependencies) {
  // Refused before anything changes, so the matches already held and the file on disk stay as they
  // were. Without dependencies Read would reject the file anyway.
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
  // Drops an older answer to the same request; Find returns the first hit and would otherwise
  // still give the old one.
  std::erase_if(m_matches, [&](const Match& m) { return m.name == name && m.style == style; });
  m_matches.push_back({name, style, file, StateOf(file.path)});
  Write();
}

void FontMatchCache::Write() const {
  if (m_folder < 0) return;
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
  if (text.size() > kMaxFileBytes) return;  // the next start would not read it
  // Written beside the file and renamed over it, so that a reader never
  // sees half a file. The partial file is made here and now: a file or a
  // link already at its name is not written through.
  const std::string partial = m_name + ".new" + std::to_string(getpid());
  constexpr mode_t kUserOnly = 0600;
  Fd file(openat(m_folder, partial.c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, kUserOnly));
  if (file.Get() < 0) return;
  // The last bytes reach the file only when it is closed.
  const bool written = WriteAll(file.Get(), text);
  if (!file.Close() || !written ||
      renameat(m_folder, partial.c_str(), m_folder, m_name.c_str()) != 0) {
    unlinkat(m_folder, partial.c_str(), 0);
  }
}

namespace {

// Built on first use and returned by reference, so that SetFontMatchCache can replace what it
// holds.
std::unique_ptr<FontMatchCache>& CacheStorage() {
  static std::unique_ptr<FontMatchCache> cache;
  return cache;
}

}  // namespace

void SetFontMatchCache(const std::string& path) {
  CacheStorage() = path.empty() ? nullptr : std::make_unique<FontMatchCache>(path);
}

std::string UserFontMatchCachePath() {
  std::string folder = EnvOrEmpty("XDG_CACHE_HOME");
  // A relative or empty XDG_CACHE_HOME is passed over for HOME, which must be absolute too. With
  // only HOME=/home/u the result is /home/u/.cache/mixpaint/font-matches.
  if (!folder.starts_with('/')) {
    folder = EnvOrEmpty("HOME");
    if (!folder.starts_with('/')) return "";
    folder += "/.cache";
  }
  constexpr mode_t kPrivate = 0700;
  // mkdir makes a single level, so the outer folder has to come first. Folders that exist keep
  // their mode.
  mkdir(folder.c_str(), kPrivate);  // fails harmlessly where it exists
  folder += "/mixpaint";
  mkdir(folder.c_str(), kPrivate);
  return folder + "/font-matches";
}

FontMatchCache* ProgramFontMatchCache() {
  return CacheStorage().get();
}

}  // namespace mp
