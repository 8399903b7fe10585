/*
 * Reads every argument before answering any, so the order of the options does not matter. Help
 * comes before version, and either one ends the program with status 0 without mentioning unknown
 * arguments. Otherwise those are quoted, escaped and listed in a single line on the error stream,
 * and the empty result lets the program start.
 */
#include "src/command_line.h"

#include <string>
#include <string_view>

#include "mixpaint_version.h"

namespace {

constexpr const char* kHelp =
    "Usage: mixpaint [--help | --version]\n"
    "\n"
    "A small paint program: one window with a white drawing surface, a freehand\n"
    "pen on the left mouse button, an area fill on the right one and a mixer of\n"
    "red, green and blue. It opens and saves no files.\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  DISPLAY          the X display to open the window on\n"
    "  WAYLAND_DISPLAY  the Wayland display, used where DISPLAY is not set\n"
    "  MIXPAINT_HOST    the window system to use: x11 or wayland (by default X11\n"
    "                   where DISPLAY is set, else Wayland)\n"
    "  MIXPAINT_RECORD  a FILE to record the session to, as a mixpaint-replay script;\n"
    "                   it holds everything typed and pasted, so read it before you\n"
    "                   pass it on\n"
    "\n"
    "Report bugs to <" MIXPAINT_BUG_REPORT
    ">,\n"
    "best with a mixpaint-replay script that shows the fault (see mixpaint-replay(1)):\n"
    "MIXPAINT_RECORD=session.replay mixpaint writes one of what you do.\n";

// An argument as it can be shown on a terminal: bytes that are not printable
// ASCII or UTF-8 text, and quotes, are escaped.
std::string Shown(std::string_view arg) {
  std::string shown = "'";
  for (const char c : arg) {
    // Plain char may be signed; as unsigned, bytes from 0x80 up do not compare as negative and get
    // mistaken for control characters.
    const auto byte = static_cast<unsigned char>(c);
    // The quote and the backslash are escaped as well, so an argument cannot appear to end early
    // or imitate an escape. A newline, 0x0a, becomes \x0a: the high four bits pick the first
    // digit, the low four the second.
    if (byte < 0x20U || byte == 0x7FU || c == '\'' || c == '\\') {
      constexpr std::string_view kDigits = "0123456789abcdef";
      shown += "\\x";
      shown += kDigits[byte >> 4U];
      shown += kDigits[byte & 0xFU];
    } else {
      shown += c;
    }
  }
  shown += '\'';
  return shown;
}

}  // namespace

std::optional<int> AnswerCommandLine(std::span<const char* const> args, std::FILE* out,
                                     std::FILE* err) {
  bool help = false;
  bool version = false;
  std::string ignored;
  for (const char* const arg : args) {
    const std::string_view text = arg;
    if (text == "--help") {
      help = true;
    } else if (text == "--version") {
      version = true;
    } else {
      // Even an empty argument adds a pair of quotes, so an empty string here means that nothing
      // was ignored.
      if (!ignored.empty()) ignored += ' ';
      ignored += Shown(text);
    }
  }
  if (help) {
    std::fputs(kHelp, out);
    return 0;
  }
  if (version) {
    std::fputs("mixpaint " MIXPAINT_VERSION "\n", out);
    return 0;
  }
  if (!ignored.empty()) {
    std::fprintf(err,
                 "mixpaint: ignoring %s: mixpaint opens no files and takes no options but --help "
                 "and --version\n",
                 ignored.c_str());
  }
  // No status means go on: ignored arguments are reported but do not stop the program.
  return std::nullopt;
}
