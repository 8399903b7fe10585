// The icon decoder: the program's MAINICON, small icons of every supported
// depth built here, and damaged files, which must fail cleanly.
#include "platform/resources/ico_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/resources/resources.h"

namespace mp {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds icon files byte by byte in memory, decodes them with DecodeIcon and compares single
// pixels. Dib turns a TestImage into a bitmap with its mask, Ico puts the directory in front of
// such bitmaps, and the Put and Append helpers write the numbers with the low byte first. The
// program's own MAINICON serves as a real example and as the raw material for the damaged files.
// Those tests change a copy of it at fixed offsets and accept only an IconFormatError or, where
// single bytes are flipped, a complete image.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8U);
}
// The low half goes first, so 0x12345678 is stored as 78 56 34 12. The four bytes must already
// exist, as nothing here makes the vector longer.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFFU);
  Put16(b, at + 2, v >> 16U);
}
// Makes room first and then writes into the new bytes, since Put16 only overwrites.
void Append16(Bytes& b, std::uint32_t v) {
  b.resize(b.size() + 2);
  Put16(b, b.size() - 2, v);
}
void Append32(Bytes& b, std::uint32_t v) {
  b.resize(b.size() + 4);
  Put32(b, b.size() - 4, v);
}

// One image of an icon file to build: `pixel(x, y)` (top-down) gives a
// palette index up to 8 bits per pixel, else 0xAARRGGBB; `clear(x, y)` sets
// the mask bit.
struct TestImage {
  int width = 4;
  int height = 4;
  unsigned bitCount = 8;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  // Has no default and must be set before Dib runs, because calling an empty std::function throws.
  // The mask below does have one, which leaves every pixel visible.
  std::function<std::uint32_t(int, int)> pixel;
  std::function<bool(int, int)> clear = [](int, int) { return false; };
};

// Lays out the header, the palette, the colour rows and the mask rows in that order. Both sets of
// rows start with the bottom one, while `pixel` and `clear` are asked with y counted from the top.
Bytes Dib(const TestImage& image) {
  Bytes dib;
  // The header states its own size: the fields up to the palette add up to 40 bytes.
  Append32(dib, 40);
  Append32(dib, static_cast<std::uint32_t>(image.width));
  // The height in an icon's bitmap counts the colour rows and the mask rows together, so an image
  // 4 high says 8.
  Append32(dib, static_cast<std::uint32_t>(image.height * 2));
  Append16(dib, 1);
  Append16(dib, image.bitCount);
  for (int i = 0; i < 4; ++i) Append32(dib, 0);  // compression, size, resolution
  Append32(dib, static_cast<std::uint32_t>(image.palette.size()));
  Append32(dib, 0);
  for (std::uint32_t rgb : image.palette) Append32(dib, rgb);  // B, G, R, 0 in memory
  // Rows are padded to a multiple of four bytes. Three pixels of 24 bits are 72 bits, (72 + 31) /
  // 32 gives 3, and the row takes 12 bytes instead of 9.
  const auto stride = [](int width, unsigned bits) {
    return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  };
  for (int y = image.height - 1; y >= 0; --y) {  // bottom-up
    Bytes row(stride(image.width, image.bitCount), 0);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t v = image.pixel(x, y);
      const auto ux = static_cast<std::size_t>(x);
      if (image.bitCount <= 8) {
        const std::size_t bit = ux * image.bitCount;
        // The leftmost pixel takes the highest bits. At 4 bits per pixel x = 0 is shifted by 4 and
        // x = 1 by 0, so both share a byte. An index too large for the depth would spill into its
        // neighbour.
        row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - image.bitCount - bit % 8));
      } else {
        const std::size_t bytes = image.bitCount / 8;
        for (std::size_t i = 0; i < bytes; ++i) {
          // The lowest byte goes first, which gives blue, green, red and, at 32 bits, alpha. At 24
          // bits the top byte of the value is dropped.
          row[ux * bytes + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
      }
    }
    dib.insert(dib.end(), row.begin(), row.end());
  }
  // The mask has one bit per pixel whatever the colour depth, so its rows have a stride of their
  // own.
  for (int y = image.height - 1; y >= 0; --y) {
    Bytes row(stride(image.width, 1), 0);
    for (int x = 0; x < image.width; ++x) {
      if (image.clear(x, y)) {
        // The leftmost pixel is the top bit again: x = 3 sets 0x10.
        row[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
      }
    }
    dib.insert(dib.end(), row.begin(), row.end());
  }
  return dib;
}

Bytes Ico(const std::vector<TestImage>& images) {
  Bytes ico;
  Append16(ico, 0);
  Append16(ico, 1);
  // The directory begins with a zero, the type 1 for icons and the number of images.
  Append16(ico, static_cast<std::uint32_t>(images.size()));
  std::vector<Bytes> dibs;
  // The bitmaps are built before the entries, because each entry states the size and the place of
  // its bitmap.
  for (const TestImage& image : images) dibs.push_back(Dib(image));
  // The first bitmap follows the 6 bytes of the directory and 16 for each entry, so with two
  // images it starts at 38.
  std::size_t offset = 6 + 16 * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    // Width and height have one byte each, which is enough for the sizes used here, 48 at most.
    ico.push_back(static_cast<std::uint8_t>(images[i].width));
    ico.push_back(static_cast<std::uint8_t>(images[i].height));
    ico.push_back(0);
    ico.push_back(0);
    Append16(ico, 1);
    Append16(ico, images[i].bitCount);
    Append32(ico, static_cast<std::uint32_t>(dibs[i].size()));
    Append32(ico, static_cast<std::uint32_t>(offset));
    offset += dibs[i].size();
  }
  for (const Bytes& dib : dibs) ico.insert(ico.end(), dib.begin(), dib.end());
  return ico;
}

// Rows are stored from the top without padding: in an image 4 wide, (2, 3) is element 14. Nothing
// is checked, so the caller must stay inside the image.
std::uint32_t At(const IconImage& image, int x, int y) {
  return image.argb[static_cast<std::size_t>(y * image.width + x)];
}

ResourceBytes MainIcon() {
  const auto bytes = FindResource(RT_GROUP_ICON, "MAINICON");
  // An ASSERT cannot be used in a function that returns a value. If the resource is missing, the
  // failure is noted and the caller gets empty bytes.
  EXPECT_TRUE(bytes) << "the executable carries MAINICON";
  return bytes.value_or(ResourceBytes{});
}

TEST(IcoDecoder, MainIconIsThe32By32PaletteAndBrush) {
  const IconImage icon = DecodeIcon(MainIcon());
  // These checks stop the test on a wrong size, before At could read past the end of the pixels.
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  ASSERT_EQ(icon.argb.size(), 32U * 32U);
  // A few pixels of the picture in scripts/make_icon.py.
  struct Expected {
    int x, y;
    std::uint32_t argb;
    const char* what;
  };
  const Expected expected[] = {
      {0, 0, 0x00000000, "corner: transparent"},
      {31, 31, 0x00000000, "corner: transparent"},
      {8, 23, 0x00000000, "thumb hole: transparent"},
      {1, 20, 0xFF4A2C10, "outline"},
      {3, 20, 0xFFD6A86A, "wood"},
      {5, 16, 0xFFDC1E28, "red dab"},
      {10, 13, 0xFFFADC28, "yellow dab"},
      {21, 16, 0xFF1E64DC, "blue dab"},
      {20, 21, 0xFF8C3CBE, "violet dab"},
      {15, 24, 0xFFFFFFFF, "white dab"},
      {27, 4, 0xFF96281E, "brush handle"},
      {15, 16, 0xFF1E1E1E, "bristles"},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(At(icon, e.x, e.y), e.argb) << e.what << " at (" << e.x << ", " << e.y << ")";
  }
}

TEST(IcoDecoder, DecodesEveryDepthTopDownWithItsMask) {
  // A diagonal of colour 1 on colour 0; the last column masked out.
  auto diagonal = [](int x, int y) -> std::uint32_t { return x == y ? 1 : 0; };
  // Pixel (3, 3) is on the diagonal as well as in this column, so it would show colour 1 if the
  // mask were ignored.
  auto lastColumn = [](int x, int) { return x == 3; };
  const std::vector<std::uint32_t> palette = {0x102030, 0xA0B0C0};
  // The same picture at three depths must decode to the same pixels, whether a byte holds eight of
  // them, two or one.
  for (unsigned bits : {1U, 4U, 8U}) {
    TestImage image{4, 4, bits, palette, diagonal, lastColumn};
    const IconImage icon = DecodeIcon(Ico({image}));
    EXPECT_EQ(At(icon, 0, 0), 0xFFA0B0C0) << bits;
    EXPECT_EQ(At(icon, 1, 0), 0xFF102030) << bits;
    EXPECT_EQ(At(icon, 2, 2), 0xFFA0B0C0) << bits;
    EXPECT_EQ(At(icon, 2, 3), 0xFF102030) << bits << ": row 3 is the bitmap's first";
    // A masked pixel is zero in all four bytes, so its colour is gone along with its alpha.
    EXPECT_EQ(At(icon, 3, 3), 0U) << bits << ": masked";
  }

  TestImage rgb{3,
                2,
                24,
                {},
                [](int x, int y) { return 0x010203U * static_cast<unsigned>(x + 3 * y); },
                [](int x, int y) { return x == 0 && y == 1; }};
  // Each pixel is 0x010203 times its number, which makes every position distinct: (2, 0) is number
  // 2 and gives 020406, (1, 1) is number 4 and gives 04080C. The odd width also tests the padding
  // of the rows.
  const IconImage decoded24 = DecodeIcon(Ico({rgb}));
  EXPECT_EQ(At(decoded24, 2, 0), 0xFF020406);
  EXPECT_EQ(At(decoded24, 1, 1), 0xFF04080C);
  EXPECT_EQ(At(decoded24, 0, 1), 0U);

  // 32 bits: its own alpha wins over the mask.
  TestImage alpha{2,
                  2,
                  32,
                  {},
                  [](int x, int) { return x == 0 ? 0x80112233U : 0xFF445566U; },
                  [](int, int) { return true; }};
  // The mask hides every pixel here, yet both colours must come through with the alpha they were
  // given.
  const IconImage decoded32 = DecodeIcon(Ico({alpha}));
  EXPECT_EQ(At(decoded32, 0, 1), 0x80112233U);
  EXPECT_EQ(At(decoded32, 1, 0), 0xFF445566U);

  // 32 bits with no alpha at all: an old-style image, the mask decides.
  TestImage noAlpha{2,
                    2,
                    32,
                    {},
                    [](int, int) { return 0x00445566U; },
                    [](int x, int y) { return x == 1 && y == 1; }};
  const IconImage decodedOld = DecodeIcon(Ico({noAlpha}));
  EXPECT_EQ(At(decodedOld, 0, 0), 0xFF445566U);
  EXPECT_EQ(At(decodedOld, 1, 1), 0U);
}

TEST(IcoDecoder, ChoosesThe32By32ImageElseTheLargest) {
  // The index is captured by value, because the returned lambda is called after `solid` has
  // finished.
  auto solid = [](std::uint32_t index) { return [index](int, int) { return index; }; };
  auto image = [&](int side, unsigned bits, std::uint32_t colour) {
    return TestImage{side, side, bits, {colour}, solid(0)};
  };
  // The image of 32 wins over the larger 48. In the next line none has that size, and 48 is found
  // although it is neither first nor last.
  EXPECT_EQ(DecodeIcon(Ico({image(16, 8, 1), image(32, 8, 2), image(48, 8, 3)})).width, 32);
  EXPECT_EQ(DecodeIcon(Ico({image(16, 8, 1), image(48, 8, 3), image(24, 8, 2)})).width, 48);

  TestImage deep{32, 32, 32, {}, [](int, int) { return 0xFF00FF00U; }};
  // The shallower image comes first and is blue, so a green pixel shows that the choice went by
  // depth and not by order.
  const IconImage chosen = DecodeIcon(Ico({image(32, 4, 0x0000FF), deep}));
  EXPECT_EQ(At(chosen, 5, 5), 0xFF00FF00U) << "of two 32 x 32 images, the deeper one";
}

// One way to spoil MAINICON: `apply` changes the bytes in place, and `what` names the case in a
// failure.
struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
  const char* message;  // a part of the error's text
};

// MAINICON's layout: directory 0-5, its one entry 6-21, the bitmap header at
// 22 (width 26, height 30, bits 36, compression 38, colours used 54), the
// palette at 62, then the pixels and the mask.
const Damage kDamages[] = {
    {"empty", [](Bytes& b) { b.clear(); }, "too short for an icon directory"},
    {"truncated header", [](Bytes& b) { b.resize(4); }, "too short for an icon directory"},
    {"a cursor, not an icon", [](Bytes& b) { Put16(b, 2, 2); }, "not an icon"},
    {"no images", [](Bytes& b) { Put16(b, 4, 0); }, "holds no images"},
    {"directory past the end", [](Bytes& b) { Put16(b, 4, 60); }, "runs past the end"},
    {"entry pointing outside", [](Bytes& b) { Put32(b, 18, 100000); }, "lies outside the file"},
    {"entry larger than the file", [](Bytes& b) { Put32(b, 14, 0xFFFFFFFF); }, "lies outside"},
    {"entry wrapping around",
     [](Bytes& b) {
       // Offset and size add up to 0x100000010, which is 0x10 if cut to 32 bits. A sum taken in 32
       // bits would thus seem to lie within the file.
       Put32(b, 18, 0xFFFFFFF0);
       Put32(b, 14, 0x20);
     },
     "lies outside"},
    {"entry too small for a header", [](Bytes& b) { Put32(b, 14, 20); }, "too short for a bitmap"},
    {"header size beyond the image", [](Bytes& b) { Put32(b, 22, 0x7FFFFFFF); }, "header size"},
    {"bogus bit depth", [](Bytes& b) { Put16(b, 36, 3); }, "3 bits per pixel is not supported"},
    {"huge width", [](Bytes& b) { Put32(b, 26, 100000); }, "bitmap size 100000 x 64"},
    {"huge height", [](Bytes& b) { Put32(b, 30, 0x7FFFFFFE); }, "is not that of an icon image"},
    {"negative width", [](Bytes& b) { Put32(b, 26, 0xFFFFFFE0); }, "bitmap size -32 x 64"},
    {"height not doubled", [](Bytes& b) { Put32(b, 30, 33); }, "height doubled"},
    {"compressed bitmap", [](Bytes& b) { Put32(b, 38, 2); }, "compression 2 is not supported"},
    {"palette too large", [](Bytes& b) { Put32(b, 54, 17); }, "palette of 17 colours"},
    {"pixel beyond the palette", [](Bytes& b) { Put32(b, 54, 2); }, "of a palette of 2"},
    {"pixels cut short", [](Bytes& b) { Put32(b, 14, 300); }, "pixels run past the image"},
    {"mask cut short", [](Bytes& b) { Put32(b, 14, 700); }, "mask runs past the image"},
    {"a PNG image",
     [](Bytes& b) {
       const std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
       // Offset 22 is where the only image begins, so the PNG signature replaces the start of its
       // bitmap header.
       std::copy(std::begin(png), std::end(png), b.begin() + 22);
     },
     "PNG-compressed"},
};

TEST(IcoDecoder, DamagedFilesFailWithAReason) {
  const ResourceBytes original = MainIcon();
  for (const Damage& damage : kDamages) {
    // Each damage gets its own copy, or the changes would add up from case to case.
    Bytes bytes(original.begin(), original.end());
    damage.apply(bytes);
    try {
      (void)DecodeIcon(bytes);
      // Only reached if nothing was thrown. It notes the failure and lets the remaining cases run.
      ADD_FAILURE() << damage.what << ": decoded";
    } catch (const IconFormatError& error) {
      // Looking for a part of the message lets its other words change, but still proves that the
      // file failed for the intended reason and not at some other check.
      EXPECT_NE(std::string(error.what()).find(damage.message), std::string::npos)
          << damage.what << ": " << error.what();
    }
  }
}

TEST(IcoDecoder, EveryTruncationFailsAndNoSingleByteChangeCrashes) {
  const ResourceBytes original = MainIcon();
  // Stops one byte short of the full size. Even the loss of the last byte must be an error, so the
  // file may have no unused bytes at its end.
  for (std::size_t size = 0; size < original.size(); ++size) {
    EXPECT_THROW((void)DecodeIcon(original.first(size)), IconFormatError) << size << " bytes";
  }
  // Each byte changed in turn: the result is an error or a whole image.
  for (std::size_t i = 0; i < original.size(); ++i) {
    // Flips the lowest bit, the highest bit or all eight. None of the values is zero, so the byte
    // really changes each time.
    for (std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
      Bytes bytes(original.begin(), original.end());
      bytes[i] ^= flip;
      try {
        const IconImage icon = DecodeIcon(bytes);
        // Where the changed file still decodes, the number of pixels must match the size it
        // reports. An exception of another type would not be caught here and would fail the test.
        EXPECT_EQ(icon.argb.size(), static_cast<std::size_t>(icon.width * icon.height));
      } catch (const IconFormatError&) {
      }
    }
  }
}

}  // namespace
}  // namespace mp
