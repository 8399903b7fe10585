// The font-match cache's reader (FontMatchCache::ReadText) on any bytes as a
// file's contents, and the file it writes read back:
// - the text, in a buffer of exactly its size, is read without a crash and
//   without a byte past its end;
// - a match kept under a name from the input (its first line, at most 64
//   bytes) is found again by a cache that reads the file written;
// - that file's text, cut short by a byte or followed by the input, holds
//   no match: a file cut short or not ours is only a miss.
//
// The environment the cache depends on is emptied at the start, so that the
// seeds' `env` line (tests/fuzz/make_corpus.py) is the one this process
// expects on every machine.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/font_match_cache.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using mp::fuzz::Require;

// The folder the kept matches are written to, made for this process.
std::string& Folder() {
  static std::string folder;
  return folder;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool Holds(std::string_view text, const std::string& name, mp::TFontStyles style) {
  // A copy of exactly the text's size: a read past its end is caught.
  const std::unique_ptr<char[]> copy(new char[text.size()]);
  std::copy(text.begin(), text.end(), copy.get());
  mp::FontMatchCache cache(Folder() + "/unused");  // no file there: nothing read
  cache.ReadText({copy.get(), text.size()});
  return cache.Find(name, style).has_value();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  for (const char* name : mp::MatchEnvironment()) unsetenv(name);
  char pattern[] = "/tmp/mixpaint-fuzz-font-cache-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  Folder() = pattern;
  // The folder goes when the fuzzer ends, as it ends normally.
  std::atexit([] {
    std::remove((Folder() + "/font-matches").c_str());
    rmdir(Folder().c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = mp::fuzz::AsText(data, size);
  const std::string name(input.substr(0, std::min<std::size_t>(input.find('\n'), 64)));
  const mp::TFontStyles style = size > 0 ? data[size - 1] : 0;
  static_cast<void>(Holds(input, name, style));

  // Kept under the name and written; the file holds no earlier match.
  const std::string path = Folder() + "/font-matches";
  std::remove(path.c_str());
  mp::FontMatchCache kept(path);
  const mp::FontFile file{"/nonexistent/" + name, static_cast<int>(size % 4)};
  kept.Keep(name, style, file, {Folder() + "/nonexistent-dependency"});
  const bool storable = name.find('\t') == std::string::npos;
  const std::optional<mp::FontFile> found = mp::FontMatchCache(path).Find(name, style);
  Require(found.has_value() == storable, "a match kept is found again, unless it cannot be stored");
  if (!found) return 0;
  Require(*found == file, "a match found again is the one kept");

  const std::string written = ReadWhole(path);
  Require(Holds(written, name, style), "the text written holds the match");
  Require(!Holds(std::string_view(written).substr(0, written.size() - 1), name, style),
          "a file cut short holds no match");
  if (!input.empty()) {
    Require(!Holds(written + std::string(input), name, style),
            "a file with more after its end holds no match");
  }
  return 0;
}
