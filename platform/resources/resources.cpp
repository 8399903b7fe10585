/*
 * Keeps embedded resources in one map from type and name to bytes: RegisterResource fills it, and
 * FindResource searches it, relying on string names being upper-cased by their constructor.
 */
#include "platform/resources/resources.h"

#include <map>
#include <utility>

namespace mp {

namespace {

using ResourceKey = std::pair<ResourceType, ResourceName>;

// Built on first use, so registrations from other files' static objects find
// it ready whatever order they run in.
std::map<ResourceKey, ResourceBytes>& Table() {
  static std::map<ResourceKey, ResourceBytes> table;
  return table;
}

}  // namespace

// Changes the letters a to z alone, whatever the locale; other bytes, such as those of accented
// UTF-8 letters, stay as given.
ResourceName::ResourceName(std::string_view text) : m_value(std::string(text)) {
  for (char& c : std::get<std::string>(m_value)) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

std::string ResourceName::ToString() const {
  if (IsNumber()) {
    std::string shown = std::to_string(std::get<std::uint16_t>(m_value));
    shown.insert(shown.begin(), '#');
    return shown;
  }
  return std::get<std::string>(m_value);
}

void RegisterResource(ResourceType type, const ResourceName& name, ResourceBytes bytes) {
  // The map stores the span, not a copy of the bytes.
  Table().insert_or_assign(ResourceKey{type, name}, bytes);
}

std::optional<ResourceBytes> FindResource(ResourceType type, const ResourceName& name) {
  const auto& table = Table();
  const auto it = table.find(ResourceKey{type, name});
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace mp
