// The classes a window definition may name: for each, how to create one with
// its owner, its parent class, and the published properties (a typed setter
// each) and event properties (the event type each takes) it has beyond its
// parent's.
#pragma once

#include <cassert>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/streaming/definition_syntax.h"
#include "platform/streaming/property_values.h"
#include "platform/ui/component.h"
#include "platform/ui/published.h"

namespace mp {

struct PropertyInfo {
  std::string name;  // dotted for a part: "Font.Height"
  // Converts the value and sets it; throws ValueError for a bad value.
  std::function<void(TComponent&, const DefinitionValue&)> apply;
};

struct EventInfo {
  std::string name;
  std::size_t eventType = 0;  // the AnyEvent alternative it takes
  std::function<void(TComponent&, AnyEvent)> bind;
};

// "TNotifyEvent", "TMouseEvent", "TMouseMoveEvent": the AnyEvent alternative's name.
[[nodiscard]] const char* EventTypeName(std::size_t eventType);

// The index of event type E in AnyEvent.
template <class E, std::size_t I = 0>
constexpr std::size_t EventTypeOf() {
  static_assert(I < std::variant_size_v<AnyEvent>, "not an event type of AnyEvent");
  if constexpr (std::is_same_v<std::variant_alternative_t<I, AnyEvent>, E>) {
    return I;
  } else {
    return EventTypeOf<E, I + 1>();
  }
}

struct ClassInfo {
  std::string name;
  const ClassInfo* parent = nullptr;
  // Creates an instance owned by `owner`; empty for a class that only
  // lends its properties to others (TControl) or is built otherwise (TForm).
  std::function<TComponent*(TComponent* owner)> create;
  std::vector<PropertyInfo> properties;
  std::vector<EventInfo> events;

  // This class's own or the nearest ancestor's; nullptr when none has it.
  [[nodiscard]] const PropertyInfo* FindProperty(std::string_view property) const;
  [[nodiscard]] const EventInfo* FindEvent(std::string_view event) const;
};

class ClassRegistry {
 public:
  // Adds a class below `parent` (already added; "" for a root class) and
  // returns it to be filled in. Names are unique.
  ClassInfo& Add(const std::string& name, const std::string& parent = {});
  [[nodiscard]] const ClassInfo* Find(std::string_view name) const;

 private:
  std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> m_classes;
};

// Fills in one class's properties and events with typed setters: the value
// is converted for the setter's type, which gets the instance as a T&.
//   ClassBuilder<TScrollBar>(info)
//       .Integer("Max", INT32_MIN, INT32_MAX, &TScrollBar::SetMax)
//       .Event("OnChange", &TScrollBar::OnChange);
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : m_info(info) {}

  // Makes the class creatable: a new T owned by the owner.
  ClassBuilder& Creatable() {
    m_info.create = [](TComponent* owner) -> TComponent* { return new T(owner); };
    return *this;
  }

  template <class Set>
  ClassBuilder& Integer(std::string name, int min, int max, Set set) {
    return Add(std::move(name), [min, max, set](T& c, const DefinitionValue& v) {
      std::invoke(set, c, ToInteger(v, min, max));
    });
  }
  template <class Set>
  ClassBuilder& Text(std::string name, Set set) {
    return Converted<ToText>(std::move(name), set);
  }
  template <class Set>
  ClassBuilder& Boolean(std::string name, Set set) {
    return Converted<ToBoolean>(std::move(name), set);
  }
  template <class Set>
  ClassBuilder& Color(std::string name, Set set) {
    return Converted<ToColor>(std::move(name), set);
  }
  template <class Set>
  ClassBuilder& Charset(std::string name, Set set) {
    return Converted<ToCharset>(std::move(name), set);
  }
  template <class Set>
  ClassBuilder& FontStyles(std::string name, Set set) {
    return Converted<ToFontStyles>(std::move(name), set);
  }
  // One of the names of enumeration E.
  template <class E, class Set>
  ClassBuilder& Named(std::string name, std::span<const NamedValue> names, const char* noun,
                      Set set) {
    return Add(std::move(name), [names, noun, set](T& c, const DefinitionValue& v) {
      std::invoke(set, c, static_cast<E>(ToNamed(v, names, noun)));
    });
  }

  // An event property: a member of T (or of a base) holding a handler of type E.
  template <class E, class Owner>
  ClassBuilder& Event(std::string name, E Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    m_info.events.push_back(
        {std::move(name), EventTypeOf<E>(), [member](TComponent& c, AnyEvent handler) {
           Cast(c).*member = std::get<E>(std::move(handler));
         }});
    return *this;
  }

 private:
  static T& Cast(TComponent& c) {
    auto* typed = dynamic_cast<T*>(&c);
    assert(typed != nullptr && "a property applied to an object of another class");
    return *typed;
  }

  template <class Apply>
  ClassBuilder& Add(std::string name, Apply apply) {
    m_info.properties.push_back(
        {std::move(name), [apply](TComponent& c, const DefinitionValue& v) { apply(Cast(c), v); }});
    return *this;
  }

  // A property whose value `Convert` reads from the definition.
  template <auto Convert, class Set>
  ClassBuilder& Converted(std::string name, Set set) {
    return Add(std::move(name),
               [set](T& c, const DefinitionValue& v) { std::invoke(set, c, Convert(v)); });
  }

  ClassInfo& m_info;
};

}  // namespace mp
