// Raster routines on the drawing surface's size (369 x 441), against filling
// the whole surface as the floor: what any routine that paints every pixel
// must at least cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <vector>

#include "platform/graphics/raster.h"

namespace mp {
namespace {

constexpr int kWidth = 369;
constexpr int kHeight = 441;
constexpr Pixel kBlack = 0x000000;
constexpr Pixel kWhite = 0xFFFFFF;

// One surface for every benchmark, so that all of them write the same memory
// (where a buffer lands changes how fast any routine can fill it).
PixelView BlankSurface() {
  static std::vector<Pixel> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  std::fill(pixels.begin(), pixels.end(), kWhite);
  return {pixels.data(), kWidth, kHeight, kWidth};
}

void BM_FillRectWholeSurface(benchmark::State& state) {
  Raster raster(BlankSurface());
  Pixel px = kBlack;
  for (auto _ : state) {
    benchmark::DoNotOptimize(raster.FillRect({0, 0, kWidth, kHeight}, px));
    px ^= 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillRectWholeSurface);

void BM_ThinLine100(benchmark::State& state) {
  Raster raster(BlankSurface());
  for (auto _ : state) {
    benchmark::DoNotOptimize(raster.ThinLine({100, 100}, {200, 137}, kBlack));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ThinLine100);

void BM_WideLine100Width10(benchmark::State& state) {
  Raster raster(BlankSurface());
  for (auto _ : state) {
    benchmark::DoNotOptimize(raster.WideLine({100, 100}, {200, 137}, 10, kBlack));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WideLine100Width10);

void BM_WidestPenAcrossTheRange(benchmark::State& state) {
  Raster raster(BlankSurface());
  Pixel px = kBlack;
  for (auto _ : state) {
    benchmark::DoNotOptimize(raster.WideLine({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, INT_MAX, px));
    px ^= 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WidestPenAcrossTheRange);

// Each round fills the blank surface in the other colour, so every round
// fills all of it.
void BM_FloodFillBlankSurface(benchmark::State& state) {
  Raster raster(BlankSurface());
  const Pixel border = kBlack;
  Pixel fill = kWhite ^ 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(raster.FloodFillBorder({kWidth / 2, kHeight / 2}, border, fill));
    fill ^= 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloodFillBlankSurface);

}  // namespace
}  // namespace mp

BENCHMARK_MAIN();
