// How the replay runner hands the user's input to the program, where the
// state block alone cannot show it: held modifiers on mouse presses, and
// input to a window that is not active.
#include "tools/replay/runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "src/main_form.h"
#include "tools/replay/commands.h"
#include "tools/replay/script_lexer.h"

namespace mp::replay {
namespace {

class RunnerTest : public ::testing::Test {
 protected:
  void Run(const char* line) { m_runner.Execute(ParseCommand(*LexLine(line))); }

  std::ostringstream m_out;
  Runner m_runner{m_out};
};

TEST_F(RunnerTest, ModifiersHeldByKeydownCountForMousePresses) {
  Run("start");
  std::vector<unsigned> presses;
  Form1->Image1->OnMouseDown = [&](TObject*, TMouseButton, TShiftState shift, int, int) {
    presses.push_back(shift.Bits() & (ssShift | ssCtrl | ssAlt));
  };
  Run("move 100 100");
  Run("keydown shift");
  Run("keydown ctrl");
  Run("click right");
  Run("keyup shift");
  Run("click middle");
  Run("keyup ctrl");
  // A modifier named in a key combination is held for that key only.
  Run("key alt+A");
  Run("click right");
  EXPECT_EQ(presses, (std::vector<unsigned>{ssShift | ssCtrl, ssCtrl, 0}));
}

TEST_F(RunnerTest, AnInactiveWindowGetsNoKeysUntilAClickActivatesIt) {
  Run("deactivate");
  Run("key Up");
  Run("type 7");
  EXPECT_EQ(Form1->SpinEdit1->Text(), "0");
  EXPECT_FALSE(Form1->WindowActive());
  // A click on the window's background activates it; the focus comes back.
  Run("click left 20 20");
  EXPECT_TRUE(Form1->WindowActive());
  Run("key Up");
  EXPECT_EQ(Form1->SpinEdit1->Text(), "1");
  // The client area's first column and first row are the window's too.
  for (const char* click : {"click left 0 300", "click left 300 0", "click left 0 0"}) {
    SCOPED_TRACE(click);
    Run("deactivate");
    Run(click);
    EXPECT_TRUE(Form1->WindowActive());
  }
}

TEST_F(RunnerTest, AMinimisedWindowGetsNoInputAndRestoresToItsLastState) {
  Run("maximize");
  Run("minimize");
  Run("click left 200 200");
  Run("key Up");
  EXPECT_EQ(Form1->Image1->Picture(), nullptr);
  EXPECT_EQ(Form1->SpinEdit1->Text(), "0");
  Run("restore");
  EXPECT_TRUE(Form1->WindowActive());
  Run("dump");
  EXPECT_NE(m_out.str().find("\nWindow=maximized 0,0 1920x1080 "), std::string::npos);
}

}  // namespace
}  // namespace mp::replay
