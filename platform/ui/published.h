// The published members of a window class: the fields that receive its
// controls and the methods that its definition binds to events, by name.
#pragma once

#include <functional>
#include <string>
#include <variant>

#include "platform/ui/events.h"

namespace mp {

class TComponent;
class TForm;

using AnyEvent = std::variant<TNotifyEvent, TMouseEvent, TMouseMoveEvent>;

struct PublishedField {
  std::string name;
  std::string className;
  // Stores the component in the field; false when it is not of the class.
  std::function<bool(TForm& form, TComponent* component)> assign;
};

struct PublishedMethod {
  std::string name;
  // The method bound to the instance, as the event type it has.
  std::function<AnyEvent(TForm& form)> bind;
};

}  // namespace mp
