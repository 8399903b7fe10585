// Raster routines on the drawing surface's size (369 x 441), against filling
// the whole surface as the floor: what any routine that paints every pixel
// must at least cost.
#include <benchmark/benchmark.h>

#include <climits>
#include <vector>

#include "platform/graphics/raster.h"

namespace mp {
namespace {

constexpr int kWidth = 369;
constexpr int kHeight = 441;
constexpr Pixel kBlack = 0x000000;
constexpr Pixel kWhite = 0xFFFFFF;

class SurfaceMemory {
 public:
  SurfaceMemory() : m_pixels(static_cast<std::size_t>(kWidth) * kHeight, kWhite) {}
  PixelView View() { return {m_pixels.data(), kWidth, kHeight, kWidth}; }

 private:
  std::vector<Pixel> m_pixels;
};

void BM_FillRectWholeSurface(benchmark::State& state) {
  SurfaceMemory surface;
  Raster raster(surface.View());
  Pixel px = kBlack;
  for (auto _ : state) {
    benchmark::DoNotOptimize(raster.FillRect({0, 0, kWidth, kHeight}, px));
    px ^= 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillRectWholeSurface);

void BM_ThinLine100(benchmark::State& state) {
  SurfaceMemory surface;
  Raster raster(surface.View());
  for (auto _ : state) {
    benchmark::DoNotOptimize(raster.ThinLine({100, 100}, {200, 137}, kBlack));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ThinLine100);

void BM_WideLine100Width10(benchmark::State& state) {
  SurfaceMemory surface;
  Raster raster(surface.View());
  for (auto _ : state) {
    benchmark::DoNotOptimize(raster.WideLine({100, 100}, {200, 137}, 10, kBlack));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WideLine100Width10);

void BM_WidestPenAcrossTheRange(benchmark::State& state) {
  SurfaceMemory surface;
  Raster raster(surface.View());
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
  SurfaceMemory surface;
  Raster raster(surface.View());
  Pixel border = kBlack;
  Pixel fill = kWhite ^ 1;
  Raster(surface.View()).FillRect({0, 0, kWidth, kHeight}, kWhite);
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
