// mixpaint: a small paint program. Starts the window and runs the loop.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "platform/graphics/font.h"
#include "platform/graphics/font_match_cache.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/record/recording_host.h"
#include "src/command_line.h"
#include "src/main_form.h"
#include "src/program.h"

namespace {
// What begins every line the program says on standard error.
constexpr const char* kProgramName = "mixpaint";

// The family fontconfig picks for the window's font on the Debian-like
// desktops replays run on; another font the recording names by its file.
constexpr const char* kCommonFamily = "DejaVu Sans";

std::string RecordedFontFile() {
  if (Form1 == nullptr) return {};
  const mp::TFont& font = Form1->Font();
  if (font.Face().Family() == kCommonFamily) return {};
  return mp::MatchedFontFile(font.Name());
}
}  // namespace

int main(int argc, char** argv) {
  // A program may be started with no arguments at all, not even its name.
  const char* const path = argc > 0 ? argv[0] : kProgramName;
  const std::span<const char* const> args(argv + (argc > 0 ? 1 : 0),
                                          argc > 1 ? static_cast<std::size_t>(argc - 1) : 0U);
  if (const auto status = AnswerCommandLine(args, stdout, stderr)) {
    return std::fflush(stdout) == 0 ? *status : 1;
  }
  std::unique_ptr<mp::SdlHost> host;
  try {
    host = mp::SdlHost::Open(kProgramName, MIXPAINT_DESKTOP_ID);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, error.what());
    return 1;
  }
  // Fonts are matched once and kept until fontconfig's files change.
  mp::SetFontMatchCache(mp::UserFontMatchCachePath());
  // MIXPAINT_RECORD=FILE writes the session to FILE as a replay script.
  std::string fontFile;  // known once the window is built, before any input
  std::unique_ptr<mp::RecordingHost> recorder;
  if (const char* file = std::getenv("MIXPAINT_RECORD"); file != nullptr && file[0] != '\0') {
    if (std::unique_ptr<mp::ScriptFile> out = mp::ScriptFile::Open(file, stderr)) {
      mp::SdlHost* real = host.get();
      recorder = std::make_unique<mp::RecordingHost>(
          *real, std::move(out),
          mp::RecordedDesktop{.frame = [real] { return real->Frame(); },
                              .workArea = [real] { return real->WorkArea(); },
                              .fontFile = [&fontFile] { return fontFile; },
                              .clockRuns = true});
      recorder->WriteOutOnCrash();
    }
  }
  mp::Host& used = recorder ? static_cast<mp::Host&>(*recorder) : *host;
  try {
    auto app = StartProgram(used, path);
    if (recorder) fontFile = RecordedFontFile();
    app->Run();
  } catch (const std::exception& error) {
    // The window could not be built: say why and stop.
    used.MessageBox(mp::TApplication::TitleFromPath(path),
                    mp::TApplication::MessageText(error.what()));
    std::fprintf(stderr, "%s: %s\n", kProgramName, error.what());
    return 1;
  }
  return 0;
}
