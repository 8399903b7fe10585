// FontFace::Open: resolving a font request to a face — the named file, else
// the best installed match for the name, else any installed font, else the
// built-in box face — and keeping the faces recently asked for.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/graphics/font_box_face.h"
#include "platform/graphics/font_freetype_face.h"
#include "platform/graphics/font_match_cache.h"
#include "platform/graphics/font_size.h"

namespace mp {

namespace {

// Enough for every font a window uses; the least recently asked for goes first.
constexpr std::size_t kCachedFaces = 32;

struct CachedFace {
  FontRequest request;
  std::shared_ptr<const FontFace> face;
};

std::vector<CachedFace>& FaceCache() {
  static std::vector<CachedFace> cache;
  return cache;
}

// Tries the sources in falling order of preference and returns the first that loads: the request's
// own file, the kept match, a fresh best match, then the sorted list. The box face at the end
// needs neither FreeType nor fontconfig, so the result is never null.
std::shared_ptr<const FontFace> Resolve(const FontRequest& request) {
  if (const std::shared_ptr<FontSystem> system = FontSystem::Get()) {
    const auto load = [&](const FontFile& file) {
      return FreeTypeFace::Load(system, file, request.height, request.style);
    };
    if (!request.file.empty()) {
      if (auto face = load({request.file, 0})) return face;
    }
    FontMatchCache* cache = ProgramFontMatchCache();
    if (cache != nullptr) {
      if (const std::optional<FontFile> kept = cache->Find(request.name, request.style)) {
        // A kept file that no longer loads falls through to a fresh match.
        if (auto face = load(*kept)) return face;
      }
    }
    const std::optional<FontFile> best =
        BestFontFile(system->Config(), request.name, request.style);
    if (best.has_value()) {
      if (auto face = load(*best)) {
        // Kept after loading succeeds, so a match that cannot be opened is not remembered.
        if (cache != nullptr) {
          cache->Keep(request.name, request.style, *best, MatchDependencies(system->Config()));
        }
        return face;
      }
    }
    for (const FontFile& file : SortedFontFiles(system->Config(), request.name, request.style)) {
      // This one failed to load above. With no best match the comparison is false and nothing is
      // skipped.
      if (file == best) continue;
      if (auto face = load(file)) return face;
    }
  }
  return std::make_shared<BoxFace>(request.height);
}

}  // namespace

std::string MatchedFontFile(const std::string& name) {
  const std::shared_ptr<FontSystem> system = FontSystem::Get();
  if (!system) return {};
  const std::optional<FontFile> best = BestFontFile(system->Config(), name, 0);
  return best ? best->path : std::string();
}

std::shared_ptr<const FontFace> FontFace::Open(const FontRequest& request) {
  // The key is completed before the lookup, so height 0 and the default height share one entry,
  // and a changed override leads to a new key instead of a stale face.
  FontRequest key = request;
  if (key.height == 0) key.height = kDefaultFontHeight;
  if (key.file.empty()) key.file = FontFileOverride();

  std::vector<CachedFace>& cache = FaceCache();
  auto found = std::find_if(cache.begin(), cache.end(),
                            [&](const CachedFace& cached) { return cached.request == key; });
  if (found == cache.end()) {
    if (cache.size() >= kCachedFaces) cache.pop_back();
    cache.insert(cache.begin(), {key, Resolve(key)});
  } else {
    // Moves the hit to the front and shifts those before it back by one: A B C with C found
    // becomes C A B.
    std::rotate(cache.begin(), found, found + 1);
  }
  return cache.front().face;
}

}  // namespace mp
