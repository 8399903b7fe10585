#include "platform/streaming/class_registry.h"

#include <algorithm>
#include <array>

namespace mp {

const char* EventTypeName(std::size_t eventType) {
  static constexpr std::array<const char*, 3> kNames = {"TNotifyEvent", "TMouseEvent",
                                                        "TMouseMoveEvent"};
  static_assert(kNames.size() == std::variant_size_v<AnyEvent>);
  static_assert(EventTypeOf<TNotifyEvent>() == 0 && EventTypeOf<TMouseEvent>() == 1 &&
                EventTypeOf<TMouseMoveEvent>() == 2);
  return eventType < kNames.size() ? kNames[eventType] : "an unknown event type";
}

const PropertyInfo* ClassInfo::FindProperty(std::string_view property) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->parent) {
    const auto it = std::find_if(c->properties.begin(), c->properties.end(),
                                 [&](const PropertyInfo& p) { return p.name == property; });
    if (it != c->properties.end()) return &*it;
  }
  return nullptr;
}

const EventInfo* ClassInfo::FindEvent(std::string_view event) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->parent) {
    const auto it = std::find_if(c->events.begin(), c->events.end(),
                                 [&](const EventInfo& e) { return e.name == event; });
    if (it != c->events.end()) return &*it;
  }
  return nullptr;
}

ClassInfo& ClassRegistry::Add(const std::string& name, const std::string& parent) {
  assert(m_classes.find(name) == m_classes.end() && "a class registered twice");
  auto info = std::make_unique<ClassInfo>();
  info->name = name;
  if (!parent.empty()) {
    info->parent = Find(parent);
    assert(info->parent != nullptr && "a parent class registered after its child");
  }
  ClassInfo& added = *info;
  m_classes.emplace(name, std::move(info));
  return added;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
  const auto it = m_classes.find(name);
  return it == m_classes.end() ? nullptr : it->second.get();
}

}  // namespace mp
