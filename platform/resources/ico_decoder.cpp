/*
 * Turns the bytes of an icon file into one ARGB image. DecodeIcon reads the directory, picks an
 * entry and cuts out its data; ReadLayout then checks the bitmap header and works out where
 * palette, pixels and mask lie. DecodeBitmap relies on those checked offsets, so the layout has to
 * be read first, and tests just the palette index of each pixel itself. Failures leave as
 * IconFormatError, and those found inside a bitmap pass through ImageContext to name the image.
 */
#include "platform/resources/ico_decoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace mp {

namespace {

constexpr std::size_t kDirectorySize = 6;
// Within an entry, width and height are bytes 0 and 1, the bits per pixel are at 6, the size at 8
// and the offset at 12.
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::uint16_t kIconType = 1;
constexpr int kMaxSide = 256;  // the largest image an icon directory can describe
constexpr int kPreferredSide = 32;
constexpr std::uint32_t kCompressionNone = 0;  // BI_RGB
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

[[noreturn]] void Fail(const std::string& what) {
  throw IconFormatError("icon: " + what);
}

// Failures inside one image name it: "icon: image 2: ...".
struct ImageContext {
  std::string prefix;
  // The mp:: is needed: plain Fail would name this member, which would then call itself without
  // end.
  [[noreturn]] void Fail(const std::string& what) const { mp::Fail(prefix + what); }
};

// The span holds `count` bytes at `offset`, computed without overflow.
bool Holds(ResourceBytes bytes, std::size_t offset, std::size_t count) {
  // Testing the offset first keeps the subtraction from wrapping. In 100 bytes, offset 96 with
  // count 8 fails, as 4 remain; offset 100 with count 0 passes.
  return offset <= bytes.size() && count <= bytes.size() - offset;
}

// Little-endian reads; callers have checked the range with Holds().
std::uint16_t U16(ResourceBytes b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8U));
}
// Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not fit
// a signed int.
std::uint32_t U32(ResourceBytes b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8U) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16U) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24U);
}
std::int32_t I32(ResourceBytes b, std::size_t at) {
  return static_cast<std::int32_t>(U32(b, at));
}

// What the directory claims about one image. Width, height and bit count serve the choice between
// images; decoding takes its own from the bitmap header.
struct DirectoryEntry {
  int number = 0;  // 1-based, for messages
  int width = 0;
  int height = 0;
  unsigned bitCount = 0;
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
};

std::vector<DirectoryEntry> ReadDirectory(ResourceBytes ico) {
  if (!Holds(ico, 0, kDirectorySize)) {
    Fail("the file is " + std::to_string(ico.size()) + " bytes, too short for an icon directory");
  }
  if (U16(ico, 0) != 0 || U16(ico, 2) != kIconType) Fail("the file is not an icon (bad header)");
  const std::size_t count = U16(ico, 4);
  if (count == 0) Fail("the directory holds no images");
  if (!Holds(ico, kDirectorySize, count * kEntrySize)) {
    Fail("the directory of " + std::to_string(count) + " images runs past the end of the file");
  }
  std::vector<DirectoryEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kDirectorySize + i * kEntrySize;
    DirectoryEntry e;
    e.number = static_cast<int>(i + 1);
    e.width = ico[at] == 0 ? kMaxSide : ico[at];  // 0 stands for 256
    e.height = ico[at + 1] == 0 ? kMaxSide : ico[at + 1];
    e.bitCount = U16(ico, at + 6);
    // Size and offset are not checked here. DecodeIcon checks those of the chosen image, so a bad
    // entry that is not chosen does not stop the decoding.
    e.size = U32(ico, at + 8);
    e.offset = U32(ico, at + 12);
    entries.push_back(e);
  }
  return entries;
}

// The 32 x 32 entry with the most bits per pixel, else the largest.
const DirectoryEntry& ChooseEntry(const std::vector<DirectoryEntry>& entries) {
  // Arrays compare from the first element on: 32 x 32 at 8 bits, {1, 1024, 8}, beats 256 x 256 at
  // 32 bits, {0, 65536, 32}. Between equal areas the bit count decides.
  auto rank = [](const DirectoryEntry& e) {
    const bool preferred = e.width == kPreferredSide && e.height == kPreferredSide;
    return std::array<std::int64_t, 3>{preferred ? 1 : 0, std::int64_t{e.width} * e.height,
                                       std::int64_t{e.bitCount}};
  };
  // The list must not be empty, which ReadDirectory ensures. The first of equal entries wins, and
  // the reference points into the caller's list.
  return *std::max_element(entries.begin(), entries.end(),
                           [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
}

// The header of the bitmap that holds one image.
struct BitmapLayout {
  int width = 0;
  int height = 0;  // of the image: the stored height counts the mask too
  unsigned bitCount = 0;
  std::size_t paletteAt = 0;
  std::size_t paletteColors = 0;
  std::size_t colorsAt = 0;  // the XOR (colour) bitmap
  std::size_t colorStride = 0;
  std::size_t maskAt = 0;  // the AND (transparency) bitmap
  std::size_t maskStride = 0;
  bool hasMask = false;
};

// Rows are padded to whole 32-bit words: 17 pixels at 1 bit take 4 bytes, 48 pixels take 8.
std::size_t RowStride(int width, unsigned bitCount) {
  return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
}

BitmapLayout ReadLayout(ResourceBytes dib, const ImageContext& image) {
  if (!Holds(dib, 0, kInfoHeaderSize)) image.Fail("the image is too short for a bitmap header");
  const std::uint32_t headerSize = U32(dib, 0);
  // Longer headers are accepted; the palette is then looked for after the whole header, not at
  // byte 40.
  if (headerSize < kInfoHeaderSize || !Holds(dib, 0, headerSize)) {
    image.Fail("bitmap header size " + std::to_string(headerSize) + " does not fit the image");
  }
  const std::int32_t width = I32(dib, 4);
  const std::int32_t storedHeight = I32(dib, 8);
  BitmapLayout l;
  l.bitCount = U16(dib, 14);
  const std::uint32_t compression = U32(dib, 16);
  const std::uint32_t colorsUsed = U32(dib, 32);

  // The stored height is the image's and the mask's together, bottom-up.
  if (width < 1 || width > kMaxSide || storedHeight < 2 || storedHeight % 2 != 0 ||
      storedHeight / 2 > kMaxSide) {
    image.Fail("bitmap size " + std::to_string(width) + " x " + std::to_string(storedHeight) +
               " is not that of an icon image (1 to 256 pixels a side, height doubled)");
  }
  l.width = width;
  l.height = storedHeight / 2;
  if (l.bitCount != 1 && l.bitCount != 4 && l.bitCount != 8 && l.bitCount != 24 &&
      l.bitCount != 32) {
    image.Fail(std::to_string(l.bitCount) + " bits per pixel is not supported");
  }
  if (compression != kCompressionNone) {
    image.Fail("compression " + std::to_string(compression) + " is not supported");
  }

  // Up to 8 bits per pixel the palette has 2^bits colours unless it says
  // fewer; above that any palette is only a hint and is skipped.
  const std::size_t maxColors = l.bitCount <= 8 ? (std::size_t{1} << l.bitCount) : 256;
  // At 4 bits a count of 0 means 16 colours, 10 means 10, and 17 fails below. At 24 bits 0 means
  // no palette, but a stated one still moves the start of the pixels.
  l.paletteColors = colorsUsed == 0 && l.bitCount <= 8 ? maxColors : colorsUsed;
  if (l.paletteColors > maxColors) {
    image.Fail("a palette of " + std::to_string(colorsUsed) + " colours is too large for " +
               std::to_string(l.bitCount) + " bits per pixel");
  }
  l.paletteAt = headerSize;
  if (!Holds(dib, l.paletteAt, l.paletteColors * 4)) image.Fail("the palette runs past the image");

  const auto rows = static_cast<std::size_t>(l.height);
  // Take 32 x 32 at 4 bits with a 40-byte header and 16 colours: the pixels start at 104 and fill
  // 32 rows of 16 bytes, the mask starts at 616 with 32 rows of 4 bytes, and the end is 744.
  l.colorsAt = l.paletteAt + l.paletteColors * 4;
  l.colorStride = RowStride(l.width, l.bitCount);
  if (!Holds(dib, l.colorsAt, l.colorStride * rows)) image.Fail("the pixels run past the image");
  l.maskAt = l.colorsAt + l.colorStride * rows;
  l.maskStride = RowStride(l.width, 1);
  l.hasMask = Holds(dib, l.maskAt, l.maskStride * rows);
  // Only an image with its own alpha channel may do without a mask.
  if (!l.hasMask && l.bitCount != 32) image.Fail("the transparency mask runs past the image");
  return l;
}

std::uint32_t Opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0xFF000000U | (std::uint32_t{r} << 16U) | (std::uint32_t{g} << 8U) | b;
}

IconImage DecodeBitmap(ResourceBytes dib, const BitmapLayout& l, const ImageContext& context) {
  IconImage image;
  image.width = l.width;
  image.height = l.height;
  image.argb.assign(static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height), 0);
  // Stays false when the alpha bytes of a 32-bit image are all 0; such an image is then treated
  // like one without alpha if it has a mask.
  bool anyAlpha = false;

  for (int y = 0; y < l.height; ++y) {
    const auto sourceRow = static_cast<std::size_t>(l.height - 1 - y);  // stored bottom-up
    const std::size_t row = l.colorsAt + sourceRow * l.colorStride;
    for (int x = 0; x < l.width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      std::uint32_t argb = 0;
      if (l.bitCount <= 8) {
        // The leftmost pixel sits in the highest bits: at 4 bits, pixel 5 starts at bit 20, which
        // is byte 2 with shift 0, the low half.
        const std::size_t bit = ux * l.bitCount;
        const unsigned shift = 8U - l.bitCount - static_cast<unsigned>(bit % 8);
        const unsigned index = (unsigned{dib[row + bit / 8]} >> shift) & ((1U << l.bitCount) - 1U);
        // This can happen when the palette is shorter than the bit count allows; the colour would
        // then be read from beyond the palette.
        if (index >= l.paletteColors) {
          context.Fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") uses colour " +
                       std::to_string(index) + " of a palette of " +
                       std::to_string(l.paletteColors));
        }
        const std::size_t entry = l.paletteAt + std::size_t{index} * 4;  // blue, green, red, unused
        argb = Opaque(dib[entry + 2], dib[entry + 1], dib[entry]);
      } else if (l.bitCount == 24) {
        const std::size_t at = row + ux * 3;
        argb = Opaque(dib[at + 2], dib[at + 1], dib[at]);
      } else {
        const std::size_t at = row + ux * 4;
        argb = (std::uint32_t{dib[at + 3]} << 24U) | (std::uint32_t{dib[at + 2]} << 16U) |
               (std::uint32_t{dib[at + 1]} << 8U) | dib[at];
        anyAlpha = anyAlpha || dib[at + 3] != 0;
      }
      image.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(l.width) + ux] = argb;
    }
  }

  // An image with its own alpha channel uses it; any other takes its
  // transparency from the mask, where a set bit leaves the pixel out.
  if (l.bitCount == 32 && (anyAlpha || !l.hasMask)) return image;
  // Images that get here have a mask: ReadLayout refuses the other depths without one, and a
  // 32-bit image without one has returned.
  for (int y = 0; y < l.height; ++y) {
    const std::size_t row = l.maskAt + static_cast<std::size_t>(l.height - 1 - y) * l.maskStride;
    for (int x = 0; x < l.width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      std::uint32_t& pixel =
          image.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(l.width) + ux];
      // The mask is packed the same way at 1 bit: pixel 10 is in byte 1 of its row, shifted by 5.
      const bool clear = ((unsigned{dib[row + ux / 8]} >> (7U - ux % 8)) & 1U) != 0;
      pixel = clear ? 0 : (pixel | 0xFF000000U);
    }
  }
  return image;
}

}  // namespace

IconImage DecodeIcon(ResourceBytes ico) {
  const std::vector<DirectoryEntry> entries = ReadDirectory(ico);
  const DirectoryEntry& entry = ChooseEntry(entries);
  if (!Holds(ico, entry.offset, entry.size)) {
    Fail("image " + std::to_string(entry.number) + " (offset " + std::to_string(entry.offset) +
         ", " + std::to_string(entry.size) + " bytes) lies outside the file of " +
         std::to_string(ico.size()) + " bytes");
  }
  const ResourceBytes dib = ico.subspan(entry.offset, entry.size);
  // The size test comes first so that the comparison stays inside the data. Without this check a
  // PNG image would be reported as having a bad bitmap header size.
  if (dib.size() >= kPngSignature.size() &&
      std::equal(kPngSignature.begin(), kPngSignature.end(), dib.begin())) {
    Fail("image " + std::to_string(entry.number) + " is PNG-compressed, which is not supported");
  }
  const ImageContext context{"image " + std::to_string(entry.number) + ": "};
  return DecodeBitmap(dib, ReadLayout(dib, context), context);
}

}  // namespace mp
