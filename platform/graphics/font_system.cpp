#include "platform/graphics/font_system.h"

namespace mp {

std::shared_ptr<FontSystem> FontSystem::Get() {
  static const std::shared_ptr<FontSystem> instance = []() -> std::shared_ptr<FontSystem> {
    std::shared_ptr<FontSystem> system(new FontSystem);
    if (FT_Init_FreeType(&system->m_library) != 0) {
      system->m_library = nullptr;
      return nullptr;
    }
    return system;
  }();
  return instance;
}

FcConfig* FontSystem::Config() {
  if (!m_configRead) {
    m_configRead = true;
    // A configuration of our own rather than fontconfig's global one, so that
    // we can free it when the last face is gone.
    m_config = FcInitLoadConfigAndFonts();
  }
  return m_config;
}

FontSystem::~FontSystem() {
  if (m_config != nullptr) FcConfigDestroy(m_config);
  if (m_library != nullptr) FT_Done_FreeType(m_library);
}

}  // namespace mp
