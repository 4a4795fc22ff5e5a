#pragma once
// How an iterated fractal pixel becomes a colour. Escaped pixels (count k <= L) and captured
// pixels (k = L + 1) each have a colour mode, three option flags and a ramp curve (elements 11 to
// 16), plus the skip divisor of element 6 for escaped pixels. Modes: 0 not painted, 1 black, 2 the
// canvas's current background colour, 3 to 5 shading from the line colour, the inverted line
// colour or the background colour, 6 the colour table, 7 a rainbow. Escaped pixels use
// t = k / L, captured pixels the measure ratio m / B. All arithmetic is single precision; colour
// channels are rounded half away from zero.

#include <optional>
#include <span>
#include <vector>

#include "charts/fractal/escape_iteration.h"
#include "charts/fractal/fractal_params.h"
#include "graphics/globals.h"
#include "platform/qt/gdi/gdi_types.h"

namespace bx::charts {

// Rainbow band of a value v on the scale d: blue up to 0, then toward cyan, green and red over
// three scale widths, red beyond. A value that is not a number counts as blue.
platform::ColorRef rainbow_band(float v, float d);

// The measure ratio m / B of a captured pixel. A bound of 0 counts the ratio as 0 for a measure
// of 0 (the only measure a pixel captured under that bound can have) and as 1 beyond it.
float measure_ratio(float m, float bound);

class FractalColouring {
 public:
  // Prepared once per drawing from the tested parameters, the canvas's line and background
  // colours at the start, and the colour table (its length is read here, once).
  FractalColouring(const FractalSettings& s, platform::ColorRef line, platform::ColorRef background,
                   std::span<const graphics::ColourEntry> table);

  // The colour of a pixel, or none when it is not painted; background is the canvas's current
  // background colour (mode 2 reads it at each pixel).
  std::optional<platform::ColorRef> colour(const Escape& e, platform::ColorRef background);

 private:
  struct Family {
    int mode = 0;
    ColourOptions options;
    int ramp = 1;
    platform::ColorRef base = 0;  // shading modes 3 to 5
  };
  platform::ColorRef shaded(const Family& f, float t) const;
  platform::ColorRef from_table(float t) const;

  int limit_;
  int skip_below_;  // escaped pixels with k below it are not painted
  float bound_;
  Family escaped_;
  Family captured_;
  std::vector<graphics::ColourEntry> table_;  // a copy of the colour table it was made with
  // Colours of escaped pixels by count (every mode but 2 depends on k alone).
  std::vector<std::optional<platform::ColorRef>> escaped_by_count_;
  float captured_state_ = 0.0f;  // rainbow state of captured pixels
  float captured_scale_ = 0.0f;
};

}  // namespace bx::charts
