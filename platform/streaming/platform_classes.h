// The platform's classes as a window definition names them: TComponent,
// TControl, TWinControl and TForm, whose properties the others inherit, and
// the creatable TImage, TEdit, TSpinEdit, TScrollBar, TButton, TXPManifest.
#pragma once

#include "platform/streaming/class_registry.h"

namespace mp {

// Built on first use.
[[nodiscard]] const ClassRegistry& PlatformClasses();

// Adds the platform's classes to `registry` (for a registry that adds more).
void RegisterPlatformClasses(ClassRegistry& registry);

}  // namespace mp
