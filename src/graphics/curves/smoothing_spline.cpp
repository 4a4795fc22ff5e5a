/*
 * Fits a smoothing cubic to a point series and evaluates it. CALCULATESPLINE lets INITSPLINE build
 * the parts of the equations that do not depend on p, then calls SUBSTITUTION for trial values of
 * p until the weighted misfit meets the target, and coefficients turns the last solution into
 * piece coefficients. The steps share a_, c_, d_ and v_ as work space, so their order matters and
 * the coefficients are valid only at the end.
 */
#include "graphics/curves/smoothing_spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/kit/kit.h"

namespace bx::graphics {

namespace {

constexpr double kDefaultSigma = 30.0;
constexpr int kMaxIterations = 100;

}  // namespace

SplineSeries spline_series(const PointList& points, double factor_x, double offset_x, double factor_y,
                           double offset_y) {
  SplineSeries s;
  double previous = -std::numeric_limits<double>::infinity();
  for (const PointEntry& p : points) {
    const auto px = number_at(p, 0);
    const auto py = number_at(p, 1);
    if (!px || !py) continue;
    const double x = *px * factor_x + offset_x;
    const double y = *py * factor_y + offset_y;
    if (!std::isfinite(x) || !std::isfinite(y) || x <= previous) break;
    previous = x;
    s.x.push_back(x);
    s.y.push_back(y);
    const auto sigma = number_at(p, 2);
    s.dy.push_back(sigma && *sigma > 0.0 ? *sigma : kDefaultSigma);
  }
  return s;
}

SmoothingSpline::SmoothingSpline(double smoothing) : s_(smoothing) { set_series({}); }

SmoothingSpline::SmoothingSpline(const SplineSeries& series, double smoothing) : s_(smoothing) {
  set_series(series);
  CALCULATESPLINE();
}

void SmoothingSpline::set_series(const SplineSeries& series) {
  n_ = std::min({series.x.size(), series.y.size(), series.dy.size()});
  // Slot 0 is padding, and lists of unequal length are cut to the shortest.
  const auto one_based = [&](const std::vector<double>& v) {
    std::vector<double> out(n_ + 1, 0.0);
    for (std::size_t i = 0; i < n_; ++i) out[i + 1] = v[i];
    return out;
  };
  x_ = one_based(series.x);
  y_ = one_based(series.y);
  dy_ = one_based(series.dy);
  a_.assign(n_ + 1, 0.0);
  b_.assign(n_ + 1, 0.0);
  c_.assign(n_ + 1, 0.0);
  d_.assign(n_ + 1, 0.0);
  v_.assign(n_ + 1, {});
}

void SmoothingSpline::CALCULATESPLINE() {
  if (n_ < 2) return;
  // Must come before the next test, which would otherwise take -1 for a request for straight
  // segments.
  if (s_ == -1.0) s_ = 10000.0;
  if (n_ < 3 || s_ < -0.00001) {
    straight_segments();
    return;
  }
  INITSPLINE();

  double p = 1.0;
  double q = 0.0;
  double f6 = 0.0;
  if (s_ > 0.00001) {
    SUBSTITUTION(0.0);
    const double sfp = weighted_sum();
    // sfp is the misfit at p = 0, that of the least-squares line. For y = 0, 1, 4 at x = 0, 1, 2
    // with sigma 1 it is 2/3, so a target of 10000 drops to just below 2/3.
    if (sfp <= s_) s_ = sfp - 0.0001;
    double utru = 0.0;
    for (std::size_t i = 2; i <= n_; ++i)
      utru += v_[i - 1][4] * (c_[i - 1] * (c_[i - 1] + c_[i]) + c_[i] * c_[i]);
    const double ooss = 1.0 / std::sqrt(s_);
    double oosf = 1.0 / std::sqrt(sfp);
    q = -(oosf - ooss) * sfp / (6.0 * utru * oosf);
    if (s_ <= 0.0 || utru <= 0.0 || !std::isfinite(q)) {
      // Nothing to bend: the points lie on a straight line (or the target is below anything
      // reachable), so the curve is the weighted least-squares line that p = 0 gives.
      p = 0.0;
      q = 0.0;
      f6 = 6.0;
    } else {
      // The secant's first pair is q = 0 with 1/sqrt(sfp), already known from the solution at p =
      // 0.
      double prevq = 0.0;
      double prevsf = oosf;
      for (int count = 1;; ++count) {
        SUBSTITUTION(q / (1.0 + q));
        const double sfq = weighted_sum() / ((1.0 + q) * (1.0 + q));
        // Within 1 percent is enough: a target of 200 accepts 198 to 202.
        if (std::abs(sfq - s_) <= 0.01 * s_ || count > kMaxIterations) break;
        oosf = 1.0 / std::sqrt(sfq);
        // The secant runs on 1/sqrt(misfit), which is closer to linear in q than the misfit
        // itself. A step to -1 or below would make 1 + q zero or negative.
        const double next = q - (q - prevq) / (oosf - prevsf) * (oosf - ooss);
        // Two equal steps of 1/sqrt(sfq) leave the secant without slope: keep the last q.
        if (!std::isfinite(next) || next <= -1.0) break;
        prevq = q;
        q = next;
        prevsf = oosf;
      }
      // q stands for p / (1 - p): q = 1 gives p = 0.5 and f6 = 6 x (1 - p) = 3.
      p = q / (1.0 + q);
      f6 = q > 0.0 ? 6.0 / (1.0 + q) : 0.0;
    }
  } else {
    SUBSTITUTION(1.0);
  }
  coefficients(p, f6);
}

void SmoothingSpline::straight_segments() {
  for (std::size_t i = 1; i < n_; ++i) {
    a_[i] = y_[i];
    b_[i] = (y_[i + 1] - y_[i]) / (x_[i + 1] - x_[i]);
  }
  // The last point has no piece to its right; its slope stays 0.
  a_[n_] = y_[n_];
}

void SmoothingSpline::INITSPLINE() {
  if (n_ < 3) return;
  auto& v = v_;
  const std::size_t n = n_;
  // Column 4 keeps the interval widths and columns 5 to 7 the three diagonals of the
  // sigma-weighted part. Columns 1 to 3 are scratch that SUBSTITUTION overwrites, which is why it
  // can be repeated with another p without a new INITSPLINE.
  v[1][4] = x_[2] - x_[1];
  for (std::size_t i = 2; i <= n - 1; ++i) {
    v[i][4] = x_[i + 1] - x_[i];
    v[i][1] = dy_[i - 1] / v[i - 1][4];
    v[i][2] = -dy_[i] / v[i][4] - dy_[i] / v[i - 1][4];
    v[i][3] = dy_[i + 1] / v[i][4];
  }
  v[n][1] = 0.0;
  for (std::size_t i = 2; i <= n - 1; ++i) v[i][5] = v[i][1] * v[i][1] + v[i][2] * v[i][2] + v[i][3] * v[i][3];
  for (std::size_t i = 3; i <= n - 1; ++i) v[i - 1][6] = v[i - 1][2] * v[i][1] + v[i - 1][3] * v[i][2];
  v[n - 1][6] = 0.0;
  for (std::size_t i = 4; i <= n - 1; ++i) v[i - 2][7] = v[i - 2][3] * v[i][1];
  v[n - 2][7] = 0.0;
  v[n - 1][7] = 0.0;
  double prev = (y_[2] - y_[1]) / v[1][4];
  for (std::size_t i = 2; i <= n - 1; ++i) {
    const double diff = (y_[i + 1] - y_[i]) / v[i][4];
    // Right-hand side, the change of slope at each inner point: y = 0, 1, 4 at x = 0, 1, 2 has
    // slopes 1 and 3, so d_[2] = 2. coefficients later reuses d_.
    d_[i] = diff - prev;
    prev = diff;
  }
}

void SmoothingSpline::SUBSTITUTION(double p) {
  if (n_ < 3) return;
  auto& v = v_;
  const std::size_t n = n_;
  const double f = 6.0 * (1.0 - p);
  for (std::size_t i = 2; i <= n - 1; ++i) {
    v[i][1] = f * v[i][5] + 2.0 * p * (v[i - 1][4] + v[i][4]);
    v[i][2] = f * v[i][6] + p * v[i][4];
    v[i][3] = f * v[i][7];
  }
  if (n >= 4) {
    for (std::size_t i = 2; i <= n - 2; ++i) {
      // Factorises the symmetric banded matrix in place: column 1 ends as the pivots, columns 2
      // and 3 as the multipliers for the sweeps below.
      double r = v[i][2] / v[i][1];
      v[i + 1][1] -= r * v[i][2];
      v[i + 1][2] -= r * v[i][3];
      v[i][2] = r;
      r = v[i][3] / v[i][1];
      v[i + 2][1] -= r * v[i][3];
      v[i][3] = r;
    }
    c_[1] = 0.0;
    c_[2] = d_[2];
    v[1][3] = 0.0;
    for (std::size_t i = 2; i <= n - 2; ++i) c_[i + 1] = d_[i + 1] - v[i][2] * c_[i] - v[i - 1][3] * c_[i - 1];
    // Both ends have zero second derivative, which also closes the back substitution: its first
    // step reads c_[n].
    c_[n] = 0.0;
    c_[n - 1] = c_[n - 1] / v[n - 1][1];
    for (std::size_t i = n - 2; i >= 2; --i) c_[i] = c_[i] / v[i][1] - c_[i + 1] * v[i][2] - c_[i + 2] * v[i][3];
  } else {  // n == 3
    c_[1] = 0.0;
    c_[2] = d_[2] / v[2][1];
    c_[3] = 0.0;
  }
  // Differences c_ twice into a_, with the end signs handled by prev and the final negation: c_ =
  // 0, 0.5, 0 at unit spacing gives a_ = 0.5, -1, 0.5.
  double prev = 0.0;
  for (std::size_t i = 2; i <= n; ++i) {
    a_[i] = (c_[i] - c_[i - 1]) / v[i - 1][4];
    a_[i - 1] = a_[i] - prev;
    prev = a_[i];
  }
  a_[n] = -a_[n];
}

double SmoothingSpline::weighted_sum() const {
  double sum = 0.0;
  for (std::size_t i = 1; i <= n_; ++i) sum += (a_[i] * dy_[i]) * (a_[i] * dy_[i]);
  return 36.0 * sum;
}

void SmoothingSpline::coefficients(double p, double f6) {
  for (std::size_t i = 1; i <= n_; ++i) {
    // Replaces the solution in place, so this may run only once per SUBSTITUTION. With f6 = 0 the
    // curve passes through every y.
    a_[i] = y_[i] - f6 * dy_[i] * dy_[i] * a_[i];
    c_[i] = c_[i] * 6.0 * p;
  }
  for (std::size_t i = 1; i <= n_ - 1; ++i) {
    const double h = v_[i][4];
    d_[i] = (c_[i + 1] - c_[i]) / h;
    b_[i] = (a_[i + 1] - a_[i]) / h - (c_[i] + d_[i] / 3.0 * h) / 2.0 * h;
  }
}

double SmoothingSpline::value(double x) const {
  if (n_ == 0) return std::numeric_limits<double>::quiet_NaN();
  std::size_t i = 1;
  while (i < n_ && !(x_[i] <= x && x <= x_[i + 1])) ++i;
  // An x at an inner point takes the piece ending there. With no interval found, i is n_, whose
  // higher coefficients are 0, so the result is the constant a_[n_], left of the series too.
  const double h = x - x_[i];
  return a_[i] + h * (b_[i] + h * (c_[i] + h * d_[i] / 3.0) / 2.0);
}

std::optional<std::int32_t> SmoothingSpline::GETCOORDINATE(double x) const {
  const double y = value(x);
  if (!convertible(y)) return std::nullopt;
  return whole(y);
}

}  // namespace bx::graphics
