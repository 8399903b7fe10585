// The test executables' main: the same fonts and locale on every machine,
// whether ctest or a developer starts them. Fontconfig reads FONTCONFIG_FILE
// when it first starts, and the programs these tests start inherit all of it.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("FONTCONFIG_FILE", MIXPAINT_TEST_FONTCONFIG, 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LANGUAGE");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
