#pragma once
// The fractal parameter array aParams: 22 elements of any type that every drawing tests in index
// order and completes in place. A valid element (a number that, converted to its kind, lies in
// its range) is used and left as the caller gave it; any other element is replaced by its
// default, which is used. Integer elements are converted toward zero; real elements to single
// precision, and real defaults are written back as their single-precision values.

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace bx::charts {

// One element: empty, a number or a text (any text is invalid).
using FractalValue = std::variant<std::monostate, double, std::string>;
// The caller's array; shorter arrays are grown to kFractalParamCount elements in place.
using FractalParams = std::vector<FractalValue>;

inline constexpr std::size_t kFractalParamCount = 22;

// Option flags of elements 12 and 15 (colour options of escaped and captured pixels).
struct ColourOptions {
  bool darken = false;   // bit value 1: shade toward black instead of white
  bool reverse = false;  // bit value 2: ramp value P replaced by 1 - P
  bool pure = true;      // bit value 4 clear: base colour reduced to full-strength channels
};
ColourOptions colour_options(int code);

// The tested values of one drawing.
struct FractalSettings {
  float upper = 1.1f;   // 1: upper edge of the plane rectangle (imaginary part)
  float lower = -1.1f;  // 2
  float right = 0.5f;   // 3: right edge (real part)
  float left = -1.5f;   // 4
  int limit = 64;       // 5: iteration limit L
  int skip_divisor = 65;  // element 6 + 1, or L + 1 when element 6 was invalid
  float bound = 4.0f;   // 7: escape bound B
  float factor = 2.0f;  // 8: factor of the imaginary step
  bool julia = false;   // element 9 or 10 valid
  float julia_re = 0.0f;  // 9
  float julia_im = 0.0f;  // 10
  int escaped_mode = 3;   // 11
  ColourOptions escaped_options;  // 12
  int escaped_ramp = 1;   // 13
  int captured_mode = 5;  // 14
  ColourOptions captured_options;  // 15
  int captured_ramp = 1;  // 16
  int order = 0;          // 17: pixel order
  int plane_source = 0;   // 18: plane source and zoom
  int detail_measure = 0;  // 19
  int zoom_factor = 5;    // 20
  int zoom_frame = 0;     // 21
  int escape_measure = 0;  // 22

  // Element 18 is 1 or 3: the drawing proposes a zoomed rectangle.
  bool proposes_zoom() const { return plane_source == 1 || plane_source == 3; }
};

// Grows aParams to 22 elements, tests every element in index order, writes the defaults of the
// invalid ones back and returns the values to use.
FractalSettings check_fractal_params(FractalParams& aParams);

}  // namespace bx::charts
