#include "platform/streaming/platform_init.h"

#include <string_view>

#include "platform/resources/ico_decoder.h"
#include "platform/resources/resources.h"
#include "platform/streaming/definition_error.h"
#include "platform/streaming/form_reader.h"

namespace mp {

void LoadFormFromResources(TForm& form) {
  const ResourceName name(form.ClassName());
  const auto bytes = FindResource(RT_RCDATA, name);
  if (!bytes) {
    throw DefinitionError("the program carries no window definition " + name.ToString() + " for " +
                          form.ClassName());
  }
  ReadForm(form, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::unique_ptr<IconImage> LoadMainIcon() {
  const auto bytes = FindResource(RT_GROUP_ICON, "MAINICON");
  if (!bytes) return nullptr;
  try {
    return std::make_unique<IconImage>(DecodeIcon(*bytes));
  } catch (const IconFormatError&) {
    // Deliberately swallowed: a broken icon leaves the window with the
    // host's default one; it is no reason to refuse to start.
    return nullptr;
  }
}

void InitializePlatform(TApplication& app) {
  app.SetFormLoader(LoadFormFromResources);
  app.SetIcon(LoadMainIcon());
}

}  // namespace mp
