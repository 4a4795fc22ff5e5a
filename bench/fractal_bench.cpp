// Speed of the fractal image: the Mandelbrot set, 1000 x 1000 pixels, 256 iterations, on a memory
// canvas, in rows from the lowest upward and in the spiral order.

#include <benchmark/benchmark.h>

#include "charts/fractal/paint_fractal.h"
#include "graphics/devices/memory_device.h"

namespace {

using bx::charts::FractalParams;

FractalParams params(double order) {
  FractalParams a(bx::charts::kFractalParamCount);
  a[4] = 256.0;     // iteration limit
  a[16] = order;    // pixel order
  return a;
}

void mandelbrot(benchmark::State& state, double order) {
  bx::graphics::GMEMORY memory(bx::graphics::PictureSource{2.0}, 1000, 1000);
  bx::graphics::GRAPHICS& g = *memory.graphics();
  g.SETLINECOLOR(12.0);
  for (auto _ : state) {
    FractalParams a = params(order);
    bx::charts::PAINTFRACTAL(g, 0, 0, 1000, 1000, 0, &a);
    benchmark::DoNotOptimize(memory.bitmap());
  }
}

void BM_Mandelbrot1000Rows(benchmark::State& state) { mandelbrot(state, 0.0); }
void BM_Mandelbrot1000Spiral(benchmark::State& state) { mandelbrot(state, 3.0); }

}  // namespace

BENCHMARK(BM_Mandelbrot1000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mandelbrot1000Spiral)->Unit(benchmark::kMillisecond);
