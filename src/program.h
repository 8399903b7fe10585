// Starting the program on a host: the steps of the entry point, shared by
// the real executable and mixpaint-replay.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/ui/application.h"

// Starts the platform and the application object, then creates the main
// window from its definition (Form1 refers to it). `prepare`, when given,
// sees the application before the window is made. Throws when the window
// cannot be built.
std::unique_ptr<mp::TApplication> StartProgram(
    mp::Host& host, const std::string& programPath,
    const std::function<void(mp::TApplication&)>& prepare = {});
