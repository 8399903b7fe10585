// mixpaint-icon-png ICO PNG: writes the program's icon, decoded by the same
// code that gives it to the window, as a PNG for the desktop's icon theme.
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/resources/ico_decoder.h"

namespace {

// A side that is not positive, or an argb with fewer than width * height pixels, is refused before
// the file is opened. So the row loop never reads past the pixels, and a file already at that path
// keeps its content.
bool WriteRgbaPng(const char* path, const mp::IconImage& icon) {
  if (icon.width <= 0 || icon.height <= 0 ||
      icon.argb.size() <
          static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height)) {
    return false;
  }
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // A null info means one of the two create calls failed, so nothing is written. libpng reports an
  // error by jumping back to this setjmp with a nonzero value, which skips the block and leaves ok
  // false for the clean-up below.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(icon.width),
                 static_cast<png_uint_32>(icon.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto width = static_cast<std::size_t>(icon.width);
    std::vector<png_byte> row(width * 4);
    for (int y = 0; y < icon.height; ++y) {
      for (int x = 0; x < icon.width; ++x) {
        const std::uint32_t p =
            icon.argb[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
        png_byte* out = &row[static_cast<std::size_t>(x) * 4];
        // PNG wants the bytes in the order red, green, blue, alpha, whatever the machine's byte
        // order, and each cast keeps the low eight bits: 0x80FF4020 becomes FF 40 20 80.
        out[0] = static_cast<png_byte>(p >> 16U);
        out[1] = static_cast<png_byte>(p >> 8U);
        out[2] = static_cast<png_byte>(p);
        out[3] = static_cast<png_byte>(p >> 24U);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  // fclose comes first in the test so that the file is closed even when ok is false. It also
  // flushes the last buffered bytes, so a full disk may only show here.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mixpaint-icon-png ICO PNG\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  // A file that could not be opened has failbit set and eofbit clear, so it stops here.
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "mixpaint-icon-png: cannot read %s\n", argv[1]);
    return 1;
  }
  try {
    const mp::IconImage icon = mp::DecodeIcon(bytes);
    if (!WriteRgbaPng(argv[2], icon)) {
      std::fprintf(stderr, "mixpaint-icon-png: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mixpaint-icon-png: %s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
