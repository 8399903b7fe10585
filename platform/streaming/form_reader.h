// Builds a window from the text of its definition. The window object's class
// must be the form's own (TForm1); its name becomes the form's Name. Each
// object placed on it is created with the form as owner and (a control) as
// parent, named, stored in the form's published field of that name, then
// given its values in the order written; an event is bound when its line is
// read, to the published method of that name, wrapped so that the form's
// application hears of each call before the method runs. Every published field
// must receive its object.
#pragma once

#include <string_view>

#include "platform/streaming/class_registry.h"
#include "platform/streaming/definition_error.h"
#include "platform/streaming/platform_classes.h"
#include "platform/ui/form.h"

namespace mp {

// Throws DefinitionError naming the line at fault. What was built before the
// fault stays owned by the form.
void ReadForm(TForm& form, std::string_view definition,
              const ClassRegistry& classes = PlatformClasses());

}  // namespace mp
