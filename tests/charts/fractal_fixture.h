#pragma once
// Canvases for the fractal tests: a memory-bitmap or printer canvas on an image (world units =
// pixels), parameter arrays by element number, and pixel probes by logical position (y up).

#include <initializer_list>
#include <utility>

#include <QImage>
#include <QSize>

#include "charts/fractal/fractal_params.h"
#include "graphics/canvas/graphics.h"
#include "support/fake_devices.h"

namespace bx::test {

// A white image device of the given type (2 memory bitmap, 1 printer) and its canvas.
struct FractalCanvas {
  FractalCanvas(int type, QSize size) : device(type, size), g(device) {}
  const QImage& image() const { return device.image(); }
  FakeImageDevice device;
  graphics::GRAPHICS g;
};

// A 22-element array with the given (element number, value) pairs.
inline charts::FractalParams fractal_params(std::initializer_list<std::pair<int, double>> elements) {
  charts::FractalParams a(charts::kFractalParamCount);
  for (const auto& [n, v] : elements) a[static_cast<std::size_t>(n - 1)] = v;
  return a;
}

// Pixel at logical (x, y) of an image whose lowest row is logical y 0.
inline platform::ColorRef at(const QImage& img, int x, int y) { return pixel(img, x, img.height() - 1 - y); }

// Number of pixels of colour c.
inline int count_of(const QImage& img, platform::ColorRef c) {
  int n = 0;
  for (int r = 0; r < img.height(); ++r)
    for (int x = 0; x < img.width(); ++x) n += pixel(img, x, r) == c ? 1 : 0;
  return n;
}

}  // namespace bx::test
