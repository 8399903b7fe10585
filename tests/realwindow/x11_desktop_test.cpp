// The X11 host's pure pieces: what it reads from the desktop's resources.
#include "platform/host/x11/x11_desktop.h"

#include <gtest/gtest.h>

namespace mp {
namespace {

TEST(X11Desktop, ResolutionValues) {
  struct Case {
    const char* value;
    int dpi;
  };
  const Case cases[] = {{"144", 144}, {"96", 96},     {" 120 ", 120}, {"96.6", 97},
                        {"1", 1},     {"1000", 1000}, {"1001", 0},    {"4800", 0},
                        {"abc", 0},   {"", 0},        {"-96", 0},     {"0", 0},
                        {"1e9", 0},   {"nan", 0},     {"inf", 0},     {"96dpi", 0}};
  for (const Case& c : cases) EXPECT_EQ(DpiFromResourceValue(c.value), c.dpi) << c.value;
  EXPECT_EQ(DpiFromScreenSize(1920, 508), 96);
  EXPECT_EQ(DpiFromScreenSize(1280, 325), 100);  // a bare X server's default
  EXPECT_EQ(DpiFromScreenSize(1280, 32512), 1);  // what Xvfb -dpi 1 reports
  EXPECT_EQ(DpiFromScreenSize(1280, 3), 0);      // and Xvfb -dpi 10000
  EXPECT_EQ(DpiFromScreenSize(1920, 0), 0);
  EXPECT_EQ(DpiFromScreenSize(0, 300), 0);
}
TEST(X11Desktop, XftDpiAmongTheResources) {
  struct Case {
    const char* resources;
    int dpi;
  };
  const Case cases[] = {
      {"Xft.dpi:\t144\n", 144},
      {"Xcursor.size: 24\nXft.dpi: 120\nXft.antialias: 1\n", 120},
      {"Xft.dpi: 96\nXft.dpi: 192\n", 192},  // the later entry wins, as xrdb leaves it
      {"Xft.dpi 144\n", 0},                  // no colon: no entry
      {"Xft.dpi: 4800\n", 0},
      {"Xft.dpix: 144\n", 0},
      {"", 0},
      {"Xft.dpi: 144", 144},  // no final newline
  };
  for (const Case& c : cases) EXPECT_EQ(XftDpiFromResources(c.resources), c.dpi) << c.resources;
}

}  // namespace
}  // namespace mp
