// Event types: a handler bound to a component's event property.
#pragma once

#include <functional>

#include "platform/ui/input.h"

namespace mp {

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

}  // namespace mp
