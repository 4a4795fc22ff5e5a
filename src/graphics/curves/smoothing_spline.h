#pragma once
// The cubic smoothing spline y = f(x) of Reinsch (de Boor's SMOOTH, SETUPQ and CHOL1D) through
// a series of points in device units. No drawing here: the spline drawing object evaluates it
// once per pixel column.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/objects/point_list.h"

namespace bx::graphics {

// A point series in device units, cut before the first point whose x does not increase.
struct SplineSeries {
  std::vector<double> x;
  std::vector<double> y;
  std::vector<double> dy;  // standard deviation of each y
};

// Turns world points (entries {x, y} or {x, y, sigma}) into device units:
// device = value x factor + offset. Entries with fewer than two numbers are skipped, as every
// point list of the kit does; the series ends before the first point whose device x is not
// finite or does not increase, or whose device y is not finite. The walk starts left of every
// value, so a series may begin at device x 0 or below. A sigma that is missing or not above 0
// counts as 30.
SplineSeries spline_series(const PointList& points, double factor_x, double offset_x, double factor_y,
                           double offset_y);

// The spline's computation (CALCULATESPLINE with its steps INITSPLINE and SUBSTITUTION) and its
// evaluation (GETCOORDINATE): the working parts of the spline drawing object OBJECTSPLINE.
class SmoothingSpline {
 public:
  // A spline of the smoothing value without points yet (set_series gives them). The smoothing
  // value is the target sum of the weighted squared deviations: 0 interpolates, -1 stands for
  // 10000, other negative values give straight segments.
  explicit SmoothingSpline(double smoothing = 0.0);
  // The spline of a series, computed at once.
  SmoothingSpline(const SplineSeries& series, double smoothing);

  // Takes the series in place of the one before, with every coefficient 0; the smoothing value
  // stays.
  void set_series(const SplineSeries& series);
  // Fills the coefficients from the series and the smoothing value, which it lowers when it
  // cannot be reached (and turns -1 into 10000). Fewer than two points: nothing.
  void CALCULATESPLINE();
  // The banded system and its right-hand side (three points or more; else nothing).
  void INITSPLINE();
  // Solves the system for one value of p (0 to 1): u in the second derivatives, Q u in the
  // values (three points or more; else nothing).
  void SUBSTITUTION(double p);

  std::size_t size() const { return x_.size() - 1; }
  // f(x) on the piece whose interval holds x (the last piece's start beyond the series).
  double value(double x) const;
  // The curve's device y at device x, f(x) rounded to the nearest whole pixel; empty where f(x)
  // is no usable pixel (not finite, beyond the pixel range).
  std::optional<std::int32_t> GETCOORDINATE(double x) const;
  // Coefficients of piece i (from 1): value, slope, second and third derivative at x_i.
  double a(std::size_t i) const { return a_[i]; }
  double b(std::size_t i) const { return b_[i]; }
  double c(std::size_t i) const { return c_[i]; }
  double d(std::size_t i) const { return d_[i]; }
  // The smoothing value in force after the computation (lowered when it was unreachable).
  double smoothing() const { return s_; }

 private:
  void straight_segments();
  double weighted_sum() const;       // 36 x sum of (a_i x dy_i)^2
  void coefficients(double p, double f6);

  // Arrays count from 1, as the algorithm does; entry 0 is unused.
  std::size_t n_ = 0;
  double s_;
  std::vector<double> x_, y_, dy_, a_, b_, c_, d_;
  std::vector<std::array<double, 8>> v_;
};

}  // namespace bx::graphics
