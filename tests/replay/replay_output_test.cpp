// What mixpaint-replay writes besides the state block: the PNG files of the
// surface and of the window as the user sees it.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/replay/tool_process.h"

namespace mp::testing {
namespace {

const std::string kTool = MIXPAINT_REPLAY_TOOL;

struct Rgb {
  png_byte r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Image {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<png_byte> rgb;
  [[nodiscard]] Rgb At(unsigned x, unsigned y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Image ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Image out;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return out;
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) == 0) return out;
  out.width = image.width;
  out.height = image.height;
  return out;
}

TEST(ReplayOutput, SavesTheSurfaceAndTheWindowAsPng) {
  const ScratchDir dir;
  dir.Write("save.replay",
            "save window before.png\n"
            "drag 100 100 140 100\n"
            "save surface surface.png\n"
            "save window after.png\n");
  const ToolRun run = RunTool(kTool, "save.replay", dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");

  const Image surface = ReadPng((dir.Path() / "surface.png").string());
  ASSERT_EQ(surface.width, 369U);
  ASSERT_EQ(surface.height, 441U);
  // The stroke from (36, 12) to (76, 12) in surface pixels, its end left out.
  EXPECT_EQ(surface.At(36, 12), (Rgb{0, 0, 0}));
  EXPECT_EQ(surface.At(75, 12), (Rgb{0, 0, 0}));
  EXPECT_EQ(surface.At(76, 12), (Rgb{255, 255, 255}));
  EXPECT_EQ(surface.At(36, 13), (Rgb{255, 255, 255}));

  // The window: the client area, background clBtnFace; the image area shows
  // the background until the surface exists, then the white surface.
  const Image before = ReadPng((dir.Path() / "before.png").string());
  const Image after = ReadPng((dir.Path() / "after.png").string());
  ASSERT_EQ(before.width, 854U);
  ASSERT_EQ(before.height, 601U);
  ASSERT_EQ(after.width, 854U);
  ASSERT_EQ(after.height, 601U);
  EXPECT_EQ(before.At(5, 5), (Rgb{240, 240, 240}));
  EXPECT_EQ(before.At(64 + 200, 88 + 200), (Rgb{240, 240, 240}));
  EXPECT_EQ(after.At(64 + 200, 88 + 200), (Rgb{255, 255, 255}));
  EXPECT_EQ(after.At(64 + 50, 88 + 12), (Rgb{0, 0, 0}));
  EXPECT_EQ(after.At(63, 88 + 12), (Rgb{240, 240, 240}));
}

// A client area one pixel high is a picture of one row, not an empty one.
TEST(ReplayOutput, AWindowOneRowHighSavesThatRow) {
  const ScratchDir dir;
  dir.Write("row.replay", "resize 300 40\nsave window row.png\n");  // the frame is 39 high
  const ToolRun run = RunTool(kTool, "row.replay", dir.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Image row = ReadPng((dir.Path() / "row.png").string());
  EXPECT_EQ(row.width, 300U - 16U);
  EXPECT_EQ(row.height, 1U);
}

}  // namespace
}  // namespace mp::testing
