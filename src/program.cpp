/*
 * Builds the application in a fixed order: platform, optional prepare, Initialize, then the form,
 * whose controls must exist before they get accessible names.
 */
#include "src/program.h"

#include "platform/streaming/platform_init.h"
#include "src/main_form.h"

std::unique_ptr<mp::TApplication> StartProgram(
    mp::Host& host, const std::string& programPath,
    const std::function<void(mp::TApplication&)>& prepare) {
  auto app = std::make_unique<mp::TApplication>(host, programPath);
  mp::InitializePlatform(*app);
  if (prepare) prepare(*app);
  app->Initialize();
  app->CreateForm(Form1);
  NameControlsForAssistiveTechnology(*Form1);
  return app;
}
