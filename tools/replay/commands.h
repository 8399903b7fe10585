// The commands of a replay script and how each line reads: one table row per
// command with its usage, and the parsed form the runner carries out.
//
// A command lives in all of these places; a new one is added to each:
// - the table and its parser: tools/replay/commands.cpp (`--help` lists it
//   from there);
// - what it does: tools/replay/runner.cpp, through the scripted desktop
//   (platform/driver/headless_driver.*) where it is input;
// - the recorder, where a real window can make it:
//   platform/record/event_script.*;
// - the manual page: data/man/mixpaint-replay.1;
// - the fuzz dictionary and seeds: tests/fuzz/dict/replay_script.dict,
//   tests/fuzz/make_corpus.py;
// - the random-script generator: tests/replay/random_scripts.py (or its
//   list of commands it never writes).
// tests/replay/test_command_map.py fails while the manual page, the
// dictionary or the generator lacks a command of the table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/host/host.h"
#include "platform/ui/input.h"
#include "tools/replay/key_names.h"
#include "tools/replay/script_lexer.h"

namespace mp::replay {

enum class Op {
  // set-up, before the window exists
  Dpi,
  Frame,
  Screen,
  Show,
  Decimal,
  Font,
  Start,
  // input
  Move,
  Down,
  Up,
  Click,
  Drag,
  Wheel,
  Key,
  KeyDown,
  KeyUp,
  Type,
  Clipboard,
  Primary,
  Wait,
  Resize,
  Maximize,
  Minimize,
  Restore,
  Deactivate,
  Activate,
  Close,
  // output
  Dump,
  Probe,
  Count,
  SaveSurface,
  SaveWindow,
};

struct Command {
  Op op = Op::Dump;
  std::string name;          // the command word
  std::vector<int> numbers;  // in the order the line gives them
  TMouseButton button = mbLeft;
  KeyCombo key;
  int count = 1;  // key presses; drag steps
  ShowCommand show = ShowCommand::None;
  std::string text;  // TEXT (decoded), FILE, or the decimal separator
  TColor color = 0;  // plain RGB
};

// Set-up commands may only come before start and every other command.
bool IsSetUp(Op op);

// The pointer positions of a drag after its press: `steps` equal steps from
// `from` to `to`, each rounded to the nearest pixel (halves away from zero).
std::vector<TPoint> DragPath(TPoint from, TPoint to, int steps);

// Throws ScriptError saying what is wrong with the line.
Command ParseCommand(const ScriptLine& line);

// How each command is written, in the table's order, for the tool's help.
std::vector<std::string_view> CommandUsages();

// Largest values the script may ask for: beyond these, a script would only
// exhaust memory or time.
constexpr int kMaxWindowExtent = 8192;
constexpr int kMaxPixelsPerInch = 1000;
constexpr int kMaxFrame = 1000;
constexpr int kMaxRepeat = 10000;
constexpr int kMaxWaitMs = 86'400'000;

}  // namespace mp::replay
