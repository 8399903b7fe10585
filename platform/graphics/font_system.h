// FontSystem: the process's one FreeType library and fontconfig
// configuration, which is read the first time a match needs it. Every face
// holds a reference, so the library outlives the last face however the
// program's statics are torn down at exit.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace mp {

class FontSystem {
 public:
  // Null when FreeType cannot start.
  static std::shared_ptr<FontSystem> Get();

  FontSystem(const FontSystem&) = delete;
  FontSystem& operator=(const FontSystem&) = delete;
  ~FontSystem();

  [[nodiscard]] FT_Library Library() const { return m_library; }
  // Null when fontconfig could not load its configuration: no matching then.
  [[nodiscard]] FcConfig* Config();

 private:
  FontSystem() = default;

  FT_Library m_library = nullptr;
  FcConfig* m_config = nullptr;
  bool m_configRead = false;
};

}  // namespace mp
