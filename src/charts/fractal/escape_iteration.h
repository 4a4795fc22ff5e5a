#pragma once
// The escape-time iteration of one fractal pixel, in single precision: z starts at the pixel's
// point; the constant is that point (Mandelbrot) or the Julia constant. With X = re(z)^2,
// Y = im(z)^2, measure m = X + Y and count k = 1, each step while k <= L and m <= B computes
// re(z) = X - Y + re(c), im(z) = factor * re(z) * im(z) + im(c), the new X and Y, m by the escape
// measure, and k + 1. The pixel is captured when k ends at L + 1, else it escaped with count k.

#include <span>

#include "charts/fractal/fractal_params.h"

namespace bx::charts {

struct Escape {
  int count = 0;        // k: 1 to L (escaped) or L + 1 (captured)
  float measure = 0.0f;  // m after the last step
};

struct IterationRule {
  bool julia = false;
  float julia_re = 0.0f;
  float julia_im = 0.0f;
  int limit = 64;
  float bound = 4.0f;
  float factor = 2.0f;
  int measure = 0;  // escape measure code 0 to 14

  static IterationRule of(const FractalSettings& s) {
    return {s.julia, s.julia_re, s.julia_im, s.limit, s.bound, s.factor, s.escape_measure};
  }
};

// Iterates the points (re[i], im[i]) into out[i], several points side by side; the three spans
// have one length. Each result is exactly that of iterating the point on its own.
void iterate_points(const IterationRule& rule, std::span<const float> re, std::span<const float> im,
                    std::span<Escape> out);

}  // namespace bx::charts
