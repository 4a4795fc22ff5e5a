#pragma once
// Canvases for the fractal tests: a memory-bitmap or printer canvas on an image (world units =
// pixels), parameter arrays by element number, and pixel probes by logical position (y up).

#include <algorithm>
#include <climits>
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

inline constexpr platform::ColorRef kWhite = platform::rgb(255, 255, 255), kBlack = platform::rgb(0, 0, 0);

// Bounding box (logical, inclusive) of the pixels of one colour; left is INT_MAX when there are none.
struct PixelBox {
  int left = INT_MAX, bottom = INT_MAX, right = INT_MIN, top = INT_MIN;
};
inline PixelBox box_of(const QImage& img, platform::ColorRef c) {
  PixelBox b;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (at(img, x, y) == c) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.bottom = std::min(b.bottom, y);
        b.top = std::max(b.top, y);
      }
  return b;
}

// Number of pixels of colour c.
inline int count_of(const QImage& img, platform::ColorRef c) {
  int n = 0;
  for (int r = 0; r < img.height(); ++r)
    for (int x = 0; x < img.width(); ++x) n += pixel(img, x, r) == c ? 1 : 0;
  return n;
}

}  // namespace bx::test
