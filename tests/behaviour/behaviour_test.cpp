// The behaviour suite: every tests/behaviour/NAME.replay runs through
// mixpaint-replay and must print exactly NAME.expected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/behaviour/line_diff.h"
#include "tests/replay/tool_process.h"

namespace mp::testing {
namespace {

const std::filesystem::path kScripts = MIXPAINT_BEHAVIOUR_DIR;
const std::string kTool = MIXPAINT_REPLAY_TOOL;

// Finds the scripts by extension and returns their stems, to which the test adds ".replay" and
// ".expected" again. With the error_code overload, a folder that cannot be opened gives an empty
// list instead of an exception.
std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kScripts, error)) {
    if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps the order of the tests stable.
  std::sort(names.begin(), names.end());
  return names;
}

// Binary mode keeps line endings as they are stored, so the comparison sees them. A file that
// cannot be opened reads as empty.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Behaviour : public ::testing::TestWithParam<std::string> {};

TEST_P(Behaviour, PrintsWhatIsExpected) {
  const std::filesystem::path script = kScripts / (GetParam() + ".replay");
  const std::filesystem::path expectedFile = kScripts / (GetParam() + ".expected");
  ASSERT_TRUE(std::filesystem::exists(expectedFile)) << expectedFile << " is missing";
  const ScratchDir dir;  // where a script's saved files go
  const ToolRun run = RunTool(kTool, script.string(), dir.Path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // A run that exits with 0 still fails if it wrote anything to standard error.
  EXPECT_EQ(run.err, "");
  const std::string diff = LineDiff(ReadFile(expectedFile), run.out);
  EXPECT_TRUE(diff.empty()) << script.filename().string() << " (- expected, + actual):\n" << diff;
}

// GoogleTest accepts only letters, digits and underscores in these names, so "pen-width" becomes
// "pen_width". Names must also stay unique: "a-b" and "a_b" would collide.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Behaviour, ::testing::ValuesIn(ScriptNames()), TestName);

}  // namespace
}  // namespace mp::testing
