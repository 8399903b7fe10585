// mixpaint-desktop-icons ICO NAME DIR: writes the program's icon, decoded by
// the same code that gives it to the window, into DIR as an icon theme lays it
// out: SIZExSIZE/apps/NAME.png for each size a desktop asks for, and
// scalable/apps/NAME.svg. The icon is pixel art, so every picture keeps its
// pixels: sizes that are whole multiples repeat them, smaller or uneven ones
// average the source over each new pixel's area, and the SVG draws one
// rectangle per run of equal pixels.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphics/png_file.h"
#include "platform/resources/ico_decoder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array kPngSizes = {16, 22, 24, 32, 48, 64, 128, 256};

std::uint32_t Channel(std::uint32_t argb, unsigned shift) {
  return (argb >> shift) & 0xFFU;
}

// The icon at size x size: each new pixel is the average of the source over
// the area it covers, in premultiplied alpha so that clear pixels add no colour.
mp::IconImage Scale(const mp::IconImage& source, int size) {
  const auto w = static_cast<std::uint64_t>(source.width);
  const auto h = static_cast<std::uint64_t>(source.height);
  const auto s = static_cast<std::uint64_t>(size);
  // In units of 1/size of a source pixel, new pixel n spans [n * w, (n + 1) * w)
  // across and source pixel x spans [x * s, (x + 1) * s).
  auto overlap = [s](std::uint64_t out, std::uint64_t in, std::uint64_t extent) {
    const std::uint64_t lo = std::max(out * extent, in * s);
    const std::uint64_t hi = std::min((out + 1) * extent, (in + 1) * s);
    return hi > lo ? hi - lo : 0;
  };
  mp::IconImage scaled;
  scaled.width = size;
  scaled.height = size;
  scaled.argb.resize(static_cast<std::size_t>(s * s));
  for (std::uint64_t oy = 0; oy < s; ++oy) {
    for (std::uint64_t ox = 0; ox < s; ++ox) {
      std::array<std::uint64_t, 4> sum{};  // alpha, then red, green, blue times alpha
      for (std::uint64_t y = oy * h / s; y < h && y * s < (oy + 1) * h; ++y) {
        const std::uint64_t wy = overlap(oy, y, h);
        for (std::uint64_t x = ox * w / s; x < w && x * s < (ox + 1) * w; ++x) {
          const std::uint64_t weight = wy * overlap(ox, x, w);
          const std::uint32_t p = source.argb[static_cast<std::size_t>(y * w + x)];
          const std::uint64_t a = Channel(p, 24);
          sum[0] += weight * a;
          sum[1] += weight * a * Channel(p, 16);
          sum[2] += weight * a * Channel(p, 8);
          sum[3] += weight * a * Channel(p, 0);
        }
      }
      const std::uint64_t area = w * h;
      std::uint32_t out = 0;
      if (sum[0] != 0) {
        auto colour = [&](std::size_t i) {
          return static_cast<std::uint32_t>((sum[i] + sum[0] / 2) / sum[0]);
        };
        const auto alpha = static_cast<std::uint32_t>((sum[0] + area / 2) / area);
        out = (alpha << 24U) | (colour(1) << 16U) | (colour(2) << 8U) | colour(3);
      }
      scaled.argb[static_cast<std::size_t>(oy * s + ox)] = out;
    }
  }
  return scaled;
}

void WritePng(const fs::path& path, const mp::IconImage& icon) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(icon.argb.size() * 4);
  for (const std::uint32_t p : icon.argb) {
    for (const unsigned shift : {16U, 8U, 0U, 24U}) {
      rgba.push_back(static_cast<std::uint8_t>(Channel(p, shift)));
    }
  }
  const std::string failure =
      mp::WritePngFile(path.string(), icon.width, icon.height, mp::PngChannels::Rgba, rgba);
  if (!failure.empty()) throw std::runtime_error("cannot write " + path.string() + ": " + failure);
}

std::string Hex(std::uint32_t rgb) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%06x", rgb & 0xFFFFFFU);
  return text.data();
}

void WriteSvg(const fs::path& path, const mp::IconImage& icon) {
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << icon.width << "\" height=\""
      << icon.height << "\" viewBox=\"0 0 " << icon.width << ' ' << icon.height
      << "\" shape-rendering=\"crispEdges\">\n";
  const auto width = static_cast<std::size_t>(icon.width);
  for (int y = 0; y < icon.height; ++y) {
    const std::uint32_t* row = &icon.argb[static_cast<std::size_t>(y) * width];
    for (std::size_t x = 0; x < width;) {
      std::size_t end = x + 1;
      while (end < width && row[end] == row[x]) ++end;
      const std::uint32_t alpha = Channel(row[x], 24);
      if (alpha != 0) {
        out << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
            << "\" height=\"1\" fill=\"" << Hex(row[x]) << '"';
        if (alpha != 0xFFU) out << " fill-opacity=\"" << static_cast<double>(alpha) / 255.0 << '"';
        out << "/>\n";
      }
      x = end;
    }
  }
  out << "</svg>\n";
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteTheme(const mp::IconImage& icon, const std::string& name, const fs::path& dir) {
  for (const int size : kPngSizes) {
    const fs::path folder = dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    fs::create_directories(folder);
    WritePng(folder / (name + ".png"), Scale(icon, size));
  }
  const fs::path scalable = dir / "scalable" / "apps";
  fs::create_directories(scalable);
  WriteSvg(scalable / (name + ".svg"), icon);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mixpaint-desktop-icons ICO NAME DIR\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "mixpaint-desktop-icons: cannot read %s\n", argv[1]);
    return 1;
  }
  try {
    WriteTheme(mp::DecodeIcon(bytes), argv[2], argv[3]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mixpaint-desktop-icons: %s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
