// mixpaint-replay's answer to every malformed line: `SCRIPT:LINE: error:
// WHAT` on standard error and exit 2, with what was printed before it kept
// and nothing after it run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/replay/tool_process.h"

namespace mp::testing {
namespace {

// Runs the replay tool as a child process on scripts that hold one fault, and compares its exit
// code, standard output and standard error with the exact text expected. ExpectError carries the
// pattern shared by the two big tables, one for lines before the window exists and one for lines
// after; the other tests call RunTool themselves because they need extra files, standard input or
// a different outcome. Every run is a new process, so a case inherits no window, held key or
// drawing from the one before it, and the rows of a table can stand in any order.
const std::string kTool = MIXPAINT_REPLAY_TOOL;

struct BadLine {
  const char* line;
  const char* what;
};

// The limits of a signed 32-bit integer. The cases try 2147483648 and -2147483649, the first
// values beyond each end.
constexpr const char* kCoordinate = "from -2147483648 to 2147483647";

// Builds the message for a number that is malformed or out of range; both get the same wording.
// `what` is the parameter's name as the usage line spells it, and `got` is the word exactly as the
// script has it, so a sign or a decimal point shows up unchanged. Range("N", "from 1 to 1000",
// "0") gives "N: expected a whole number from 1 to 1000, got '0'".
std::string Range(const std::string& what, const std::string& range, const std::string& got) {
  return what + ": expected a whole number " + range + ", got '" + got + "'";
}

// Runs `script` as the file bad.replay and checks the error report.
void ExpectError(const std::string& script, const std::string& out, int line,
                 const std::string& what) {
  const ScratchDir dir;
  dir.Write("bad.replay", script);
  // The tool runs inside the folder and gets a relative name, so its messages start with
  // "bad.replay:" and not with a temporary path that changes from run to run.
  const ToolRun run = RunTool(kTool, "bad.replay", dir.Path());
  EXPECT_EQ(run.exitCode, 2) << script;
  // The whole of standard error is compared, so a second message, or one for a later line, fails
  // the test as well.
  EXPECT_EQ(run.err, "bad.replay:" + std::to_string(line) + ": error: " + what + "\n") << script;
  EXPECT_EQ(run.out, out) << script;
}

// Before the window exists: comments and blank lines count as lines.
TEST(ReplayErrors, SetUpLines) {
  const std::string n = "N", w = "W", h = "H", b = "B";
  const struct {
    // Strings and not pointers: Range returns a temporary, and a `const char*` into it would
    // dangle as soon as the table was built.
    std::string line, what;
  } cases[] = {
      {"dpi", "usage: dpi N"},
      {"dpi 96 96", "usage: dpi N"},
      {"dpi abc", Range(n, "from 1 to 1000", "abc")},
      {"dpi 0", Range(n, "from 1 to 1000", "0")},
      {"dpi 1001", Range(n, "from 1 to 1000", "1001")},
      {"dpi +96", Range(n, "from 1 to 1000", "+96")},
      {"dpi 9.6", Range(n, "from 1 to 1000", "9.6")},
      {"dpi 99999999999999999999", Range(n, "from 1 to 1000", "99999999999999999999")},
      {"frame 8 31 8", "usage: frame L T R B"},
      {"frame 8 31 8 8 8", "usage: frame L T R B"},
      {"frame 8 31 8 -1", Range(b, "from 0 to 1000", "-1")},
      {"screen 1920", "usage: screen W H"},
      {"screen 0 1080", Range(w, "from 1 to 8192", "0")},
      {"screen 1920 99999", Range(h, "from 1 to 8192", "99999")},
      {"show", "usage: show normal|maximized|minnoactive|none"},
      {"show normal maximized", "usage: show normal|maximized|minnoactive|none"},
      {"show hidden", "show: expected normal, maximized, minnoactive or none, got 'hidden'"},
      {"show Normal", "show: expected normal, maximized, minnoactive or none, got 'Normal'"},
      {"decimal", "usage: decimal C"},
      {"decimal ,,", "C: expected one character, got ',,'"},
      {"decimal \xFF", "C: expected one character, got '\xFF'"},
      {"font", "usage: font FILE"},
      {"font no-such-font.ttf", "font: cannot read the font file 'no-such-font.ttf'"},
      {"font .", "font: cannot read the font file '.'"},
      {"start now", "usage: start"},
      {"paint 1 2", "unknown command 'paint'"},
      {"Dump", "unknown command 'Dump'"},
  };
  for (const auto& c : cases) ExpectError("# set-up\n\n" + c.line + "\nprobe 1 1\n", "", 3, c.what);
}

// After the window exists: a probe before prints, a probe after never runs.
TEST(ReplayErrors, LinesAfterStart) {
  const std::string coordinate = kCoordinate;
  // Numbers are tried just outside their range, such as 0 and 10001 for 1 to 10000, so a limit
  // that moves by one is noticed. Some rows depend on the state that the leading probe leaves: no
  // key is down for `keyup A`, and nothing has been drawn for `save surface`.
  const struct {
    std::string line, what;
  } cases[] = {
      {"dpi 120", "dpi: set-up commands must come before start and every other command"},
      {"font f.ttf", "font: set-up commands must come before start and every other command"},
      {"start", "start: the window was already started"},
      {"move 1", "usage: move X Y"},
      {"move 1 2 3", "usage: move X Y"},
      {"move a 2", Range("X", coordinate, "a")},
      {"move 1 2147483648", Range("Y", coordinate, "2147483648")},
      {"move -2147483649 1", Range("X", coordinate, "-2147483649")},
      {"move 1.5 2", Range("X", coordinate, "1.5")},
      {"move 0x10 2", Range("X", coordinate, "0x10")},
      {"down", "usage: down left|right|middle"},
      {"down left right", "usage: down left|right|middle"},
      {"down Left", "B: expected left, right or middle, got 'Left'"},
      {"up", "usage: up left|right|middle"},
      {"up both", "B: expected left, right or middle, got 'both'"},
      {"click", "usage: click left|right|middle [X Y]"},
      {"click left 5", "usage: click left|right|middle [X Y]"},
      {"click left 5 6 7", "usage: click left|right|middle [X Y]"},
      {"click top 1 2", "B: expected left, right or middle, got 'top'"},
      {"click left 1 y", Range("Y", coordinate, "y")},
      {"drag 1 2 3", "usage: drag X1 Y1 X2 Y2 [STEPS]"},
      {"drag 1 2 3 4 5 6", "usage: drag X1 Y1 X2 Y2 [STEPS]"},
      {"drag a 2 3 4", Range("X1", coordinate, "a")},
      {"drag 1 2 3 4y", Range("Y2", coordinate, "4y")},
      {"drag 1 2 3 4 0", Range("STEPS", "from 1 to 10000", "0")},
      {"drag 1 2 3 4 10001", Range("STEPS", "from 1 to 10000", "10001")},
      {"wheel 1", "usage: wheel DX DY"},
      {"wheel 0 10001", Range("DY", "from -10000 to 10000", "10001")},
      {"wheel -10001 0", Range("DX", "from -10000 to 10000", "-10001")},
      {"key", "usage: key [MOD+]...NAME [COUNT]"},
      {"key A 2 3", "usage: key [MOD+]...NAME [COUNT]"},
      {"key a", "unknown key 'a'"},
      {"key F13", "unknown key 'F13'"},
      {"key ctrl+Foo", "unknown key 'Foo'"},
      {"key meta+A", "unknown modifier 'meta' (expected shift, ctrl or alt)"},
      {"key Home+A", "unknown modifier 'Home' (expected shift, ctrl or alt)"},
      {"key ctrl+ctrl+A", "modifier 'ctrl' given twice"},
      {"key ctrl+", "empty key name in 'ctrl+'"},
      {"key +A", "empty key name in '+A'"},
      {"key shift", "'shift' is a modifier: hold it with keydown and keyup"},
      {"key A 0", Range("COUNT", "from 1 to 10000", "0")},
      {"key A many", Range("COUNT", "from 1 to 10000", "many")},
      {"keydown", "usage: keydown [MOD+]...NAME"},
      {"keydown A B", "usage: keydown [MOD+]...NAME"},
      {"keydown Foo", "unknown key 'Foo'"},
      {"keyup", "usage: keyup NAME"},
      {"keyup ctrl+A", "keyup takes one key name without modifiers, got 'ctrl+A'"},
      {"keyup Foo", "unknown key 'Foo'"},
      {"keyup A", "keyup: 'A' is not down"},
      {"keyup shift", "keyup: 'shift' is not down"},
      {"type \\q", "bad escape in TEXT: '\\q' (use \\n \\r \\t \\s \\\\ or \\xNN)"},
      {"type abc\\", "TEXT ends in a lone '\\'"},
      {"type \\x4", "bad escape in TEXT: '\\x' needs two hex digits"},
      {"type \\xZZ", "bad escape in TEXT: '\\x' needs two hex digits"},
      {"clipboard \\u1234", "bad escape in TEXT: '\\u' (use \\n \\r \\t \\s \\\\ or \\xNN)"},
      {"wait", "usage: wait MS"},
      {"wait 1 2", "usage: wait MS"},
      {"wait -1", Range("MS", "from 0 to 86400000", "-1")},
      {"wait 86400001", Range("MS", "from 0 to 86400000", "86400001")},
      {"resize 100", "usage: resize W H"},
      {"resize -1 100", Range("W", "from 0 to 8192", "-1")},
      {"resize 100 8193", Range("H", "from 0 to 8192", "8193")},
      {"maximize now", "usage: maximize"},
      {"minimize 1", "usage: minimize"},
      {"restore x", "usage: restore"},
      {"deactivate x", "usage: deactivate"},
      {"activate x", "usage: activate"},
      {"close now", "usage: close"},
      {"dump all", "usage: dump"},
      {"probe 1", "usage: probe X Y"},
      {"probe x 1", Range("X", coordinate, "x")},
      {"count", "usage: count #RRGGBB"},
      {"count red", "expected a colour #RRGGBB, got 'red'"},
      {"count #12345", "expected a colour #RRGGBB, got '#12345'"},
      {"count #12345G", "expected a colour #RRGGBB, got '#12345G'"},
      {"count FF0000", "expected a colour #RRGGBB, got 'FF0000'"},
      {"save", "usage: save surface|window FILE"},
      {"save surface", "usage: save surface|window FILE"},
      {"save picture x.png", "expected save surface FILE or save window FILE, got 'picture'"},
      {"save surface x.png", "save surface: there is no drawing surface yet"},
      {"save window no/such/dir/x.png",
       "cannot write 'no/such/dir/x.png': No such file or directory"},
      {"save window .", "cannot write '.': Is a directory"},
      {"paint 1 2", "unknown command 'paint'"},
  };
  for (const auto& c : cases) {
    ExpectError("probe 0 0\n" + c.line + "\nprobe 1 1\n", "probe 0 0 none\n", 2, c.what);
  }
}

// A font file that FreeType cannot use is refused like a missing one, not
// replaced in silence by the best installed match.
TEST(ReplayErrors, AFontFileThatIsNoFont) {
  // One folder serves all three cases: the font files stay, and only bad.replay is written anew
  // for each.
  const ScratchDir dir;
  dir.Write("notes.txt", "These are no glyphs.\n");
  dir.Write("empty.ttf", "");
  std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  // The string gets its full length first, because read() fills existing storage and does not grow
  // it.
  std::string head(1000, '\0');
  font.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A read that ends before 1000 bytes sets the stream's fail state, just as a file that did not
  // open does, so this stops the test before a wrong cut.ttf is written.
  ASSERT_TRUE(font) << "DejaVu Sans is not installed";
  dir.Write("cut.ttf", head);
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      {"notes.txt", "not a font file FreeType knows"},
      {"empty.ttf", "not a font file FreeType knows"},
      {"cut.ttf", "not a font file FreeType knows"},  // its tables run past its end
  };
  for (const auto& c : cases) {
    // The `dump` after the font line would print the state block if the run went on, so the empty
    // output checked below proves that no other font was taken instead.
    dir.Write("bad.replay", std::string("font ") + c.file + "\ndump\n");
    const ToolRun run = RunTool(kTool, "bad.replay", dir.Path());
    EXPECT_EQ(run.exitCode, 2) << c.file;
    EXPECT_EQ(run.err, std::string("bad.replay:1: error: font: cannot use '") + c.file +
                           "' as the window's font: " + c.reason + "\n");
    EXPECT_EQ(run.out, "");
  }
}

// A window whose client area is empty has no picture to save, whether it was
// made so or was so from the start: never the picture it showed before.
TEST(ReplayErrors, AnEmptyWindowHasNoPictureToSave) {
  const struct {
    std::string script;
    // The line of the `save window` command, which is where the error belongs: the resize or the
    // maximising before it succeeds, even when it leaves nothing to show.
    int line;
  } cases[] = {
      {"dump\nresize 0 0\nsave window empty.png\n", 3},
      {"dump\nresize 500 0\nsave window empty.png\n", 3},  // empty on one axis
      {"dump\nresize 0 500\nsave window empty.png\n", 3},
      {"resize 10 10\nsave window empty.png\n", 2},  // smaller than the frame
      {"screen 1 1\nshow maximized\nsave window empty.png\n", 3},
  };
  for (const auto& c : cases) {
    // A new folder for each case, since all of them save to empty.png and a file left by one would
    // spoil the check in the next.
    const ScratchDir dir;
    dir.Write("bad.replay", c.script);
    const ToolRun run = RunTool(kTool, "bad.replay", dir.Path());
    // Standard output is not compared here, because the scripts that begin with `dump` have
    // rightly printed a state block by then.
    EXPECT_EQ(run.exitCode, 2) << c.script;
    EXPECT_EQ(run.err, "bad.replay:" + std::to_string(c.line) +
                           ": error: cannot write 'empty.png': the image is empty\n")
        << c.script;
    // The refusal must come without leaving a file behind, not even one of zero bytes.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "empty.png")) << c.script;
  }
}

TEST(ReplayErrors, ScriptFromStandardInputIsNamedDash) {
  const ScratchDir dir;
  const ToolRun run = RunTool(kTool, "-", dir.Path(), "probe 5 5\n\n# x\nbogus\nprobe 6 6\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "probe 5 5 none\n");
  EXPECT_EQ(run.err, "-:4: error: unknown command 'bogus'\n");
}

TEST(ReplayErrors, ScriptThatCannotBeOpened) {
  const ScratchDir dir;
  const ToolRun run = RunTool(kTool, "missing.replay", dir.Path());
  EXPECT_EQ(run.exitCode, 2);
  // There is no line number in this message, since no line was read, but the exit code is the same
  // 2 as for a faulty line.
  EXPECT_EQ(run.err, "missing.replay: error: cannot open the script\n");
  EXPECT_EQ(run.out, "");
}

TEST(ReplayErrors, CloseEndsTheScriptWithSuccess) {
  const ScratchDir dir;
  // The lines end in CR LF, so the CR must not become part of the last word: `0` has to stay a
  // number and `close` a known command. The two lines after `close` would give exit 2 or more
  // output if they were carried out, so exit 0 and a single line of output show that they were
  // not.
  dir.Write("close.replay", "probe 0 0\r\nclose\r\nbogus line\r\nprobe 1 1\r\n");
  const ToolRun run = RunTool(kTool, "close.replay", dir.Path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "probe 0 0 none\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace mp::testing
