/*
 * Holds the known classes by name and answers which property or event a class offers. Add links a
 * class to its parent by pointer, so parents have to be added first. A lookup begins at the class
 * itself and climbs those links, so a class's own entry hides an ancestor's entry of the same
 * name.
 */
#include "platform/streaming/class_registry.h"

#include <algorithm>
#include <array>

namespace mp {

const char* EventTypeName(std::size_t eventType) {
  static constexpr std::array<const char*, 3> kNames = {"TNotifyEvent", "TMouseEvent",
                                                        "TMouseMoveEvent"};
  // The names are picked by variant index, so both checks stop the build when AnyEvent gains,
  // loses or reorders an alternative.
  static_assert(kNames.size() == std::variant_size_v<AnyEvent>);
  static_assert(EventTypeOf<TNotifyEvent>() == 0 && EventTypeOf<TMouseEvent>() == 1 &&
                EventTypeOf<TMouseMoveEvent>() == 2);
  return eventType < kNames.size() ? kNames[eventType] : "an unknown event type";
}

namespace {

// The member named `name` in the list `Members` of `info` or of the nearest
// class it derives from that has one.
template <class Member, std::vector<Member> ClassInfo::*Members>
const Member* FindInChain(const ClassInfo* info, std::string_view name) {
  for (const ClassInfo* c = info; c != nullptr; c = c->parent) {
    const std::vector<Member>& list = c->*Members;
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const Member& m) { return m.name == name; });
    // Points into the class's own vector, so adding to that list later may leave the pointer
    // dangling.
    if (it != list.end()) return &*it;
  }
  return nullptr;
}

}  // namespace

const PropertyInfo* ClassInfo::FindProperty(std::string_view property) const {
  return FindInChain<PropertyInfo, &ClassInfo::properties>(this, property);
}

const EventInfo* ClassInfo::FindEvent(std::string_view event) const {
  return FindInChain<EventInfo, &ClassInfo::events>(this, event);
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
  // Moving the unique_ptr leaves the ClassInfo where it is, so `added` and the parent pointers of
  // derived classes stay valid.
  m_classes.emplace(name, std::move(info));
  return added;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
  const auto it = m_classes.find(name);
  return it == m_classes.end() ? nullptr : it->second.get();
}

}  // namespace mp
