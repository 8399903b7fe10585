// Starting the platform for a program: windows are built from the window
// definitions embedded in the executable, and the application gets the
// executable's icon MAINICON.
#pragma once

#include <memory>

#include "platform/host/host.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace mp {

// Installs the form loader (LoadFormFromResources) and gives `app` the
// decoded MAINICON; without a usable icon the application has none.
void InitializePlatform(TApplication& app);

// Builds `form` from the RCDATA resource named after its class, upper-cased
// (TForm1 -> "TFORM1"). Throws DefinitionError when there is none or it
// cannot be read.
void LoadFormFromResources(TForm& form);

// The executable's icon MAINICON decoded, or nullptr when it carries none or
// the icon cannot be decoded.
[[nodiscard]] std::unique_ptr<IconImage> LoadMainIcon();

}  // namespace mp
