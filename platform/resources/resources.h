// Resources embedded in the executable at build time: byte blocks found by a
// numeric type and a name that is a number or a string. The build's generated
// resource file registers them before main runs; nothing is read from disk.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace mp {

using ResourceType = std::uint16_t;

constexpr ResourceType RT_RCDATA = 10;
constexpr ResourceType RT_GROUP_ICON = 14;
constexpr ResourceType RT_MANIFEST = 24;

using ResourceBytes = std::span<const std::uint8_t>;

// A resource's name: a number, or a string compared without regard to ASCII
// case (kept upper-cased, so "TForm1" and "TFORM1" are one name).
class ResourceName {
 public:
  ResourceName(std::uint16_t number) : m_value(number) {}  // NOLINT: implicit by design
  ResourceName(std::string_view text);                     // NOLINT: implicit by design
  ResourceName(const char* text) : ResourceName(std::string_view(text)) {}  // NOLINT

  [[nodiscard]] bool IsNumber() const { return std::holds_alternative<std::uint16_t>(m_value); }
  // "#24" for a number, the upper-cased text for a string.
  [[nodiscard]] std::string ToString() const;

  friend auto operator<=>(const ResourceName&,
                          const ResourceName&) = default;  // NOLINT(modernize-use-nullptr)
  friend bool operator==(const ResourceName&, const ResourceName&) = default;

 private:
  std::variant<std::uint16_t, std::string> m_value;
};

// Adds a resource; the bytes must outlive every lookup (the generated file
// passes static arrays). Registering a type and name again replaces the bytes.
void RegisterResource(ResourceType type, const ResourceName& name, ResourceBytes bytes);

// The bytes of a resource, or nothing when the executable carries none of
// that type and name.
[[nodiscard]] std::optional<ResourceBytes> FindResource(ResourceType type,
                                                        const ResourceName& name);

// Registers one resource when constructed: the generated file holds one of
// these per embedded file, at namespace scope.
struct ResourceRegistration {
  ResourceRegistration(ResourceType type, const ResourceName& name, ResourceBytes bytes) {
    RegisterResource(type, name, bytes);
  }
};

}  // namespace mp
