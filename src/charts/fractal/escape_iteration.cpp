#include "charts/fractal/escape_iteration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace bx::charts {

namespace {

// Four single-precision lanes and their masks (all bits set = true), as the vector units hold
// them. Points run eight at a time, in two groups of four, so that the steps of one group
// overlap the waiting of the other.
typedef float F4 __attribute__((vector_size(16)));
typedef std::int32_t I4 __attribute__((vector_size(16)));
constexpr int kLanes = 4;
constexpr int kGroups = 2;
constexpr int kBatch = kLanes * kGroups;

F4 splat(float v) { return F4{v, v, v, v}; }
I4 splat(std::int32_t v) { return I4{v, v, v, v}; }
bool any(I4 m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }

template <class F>
F4 per_lane(F4 v, F f) {
  return F4{f(v[0]), f(v[1]), f(v[2]), f(v[3])};
}
F4 root(F4 v) {
  return per_lane(v, [](float x) { return std::sqrt(x); });
}
F4 abs_log10(F4 v) {
  return per_lane(v, [](float x) { return std::fabs(std::log10(x)); });
}

// The escape measure from the new X and Y; codes 13 and 14 first raise X to 0.000001, which the
// next step's real part uses as well.
template <int Code>
F4 escape_measure(F4& X, F4 Y) {
  if constexpr (Code == 13 || Code == 14) {
    const F4 floor = splat(0.000001f);
    X = X < floor ? floor : X;
  }
  if constexpr (Code == 0) return X + Y;
  else if constexpr (Code == 1) return X;
  else if constexpr (Code == 2) return Y;
  else if constexpr (Code == 3) return root(X) + Y;
  else if constexpr (Code == 4) return X + root(Y);
  else if constexpr (Code == 5) return root(X) + root(Y);
  else if constexpr (Code == 6) return root(X + Y);
  else if constexpr (Code == 7) return X * X + Y;
  else if constexpr (Code == 8) return X + Y * Y;
  else if constexpr (Code == 9) return X * X + Y * Y;
  else if constexpr (Code == 10) return (X + Y) * (X + Y);
  else if constexpr (Code == 11) return root(X) + Y * Y;
  else if constexpr (Code == 12) return X * X + root(Y);
  else if constexpr (Code == 13) return abs_log10(X) + Y;
  else return root(abs_log10(X)) + Y;
}

// Up to kBatch points; missing lanes repeat the last point and are not stored. A lane that has
// finished keeps its count and measure; its iterate runs on unused (and may overflow) while the
// other lanes go on. Step s of the loop brings the count of every lane still running to s + 1, so
// after L steps every lane has finished.
template <int Code>
void iterate_batch(const IterationRule& rule, const float* re, const float* im, Escape* out, int n) {
  F4 zr[kGroups], zi[kGroups], X[kGroups], Y[kGroups], m[kGroups], cr[kGroups], ci[kGroups];
  I4 k[kGroups], active[kGroups];
  const F4 bound = splat(rule.bound), factor = splat(rule.factor);
  for (int g = 0; g < kGroups; ++g) {
    for (int j = 0; j < kLanes; ++j) {
      const int p = std::min(g * kLanes + j, n - 1);
      zr[g][j] = re[p];
      zi[g][j] = im[p];
    }
    X[g] = zr[g] * zr[g];
    Y[g] = zi[g] * zi[g];
    m[g] = X[g] + Y[g];
    k[g] = splat(std::int32_t{1});
    cr[g] = rule.julia ? splat(rule.julia_re) : zr[g];
    ci[g] = rule.julia ? splat(rule.julia_im) : zi[g];
    active[g] = m[g] <= bound;
  }
  for (int step = 1; step <= rule.limit; ++step) {
    bool running = false;
    for (int g = 0; g < kGroups; ++g) running = running || any(active[g]);
    if (!running) break;
    for (int g = 0; g < kGroups; ++g) {
      const F4 a = zr[g];
      zr[g] = X[g] - Y[g] + cr[g];
      zi[g] = factor * a * zi[g] + ci[g];
      X[g] = zr[g] * zr[g];
      Y[g] = zi[g] * zi[g];
      const F4 nm = escape_measure<Code>(X[g], Y[g]);
      const I4 on = active[g];
      m[g] = on ? nm : m[g];
      k[g] -= on;  // on is -1 where the lane stepped
      active[g] = on & (nm <= bound);
    }
  }
  for (int p = 0; p < n; ++p) out[p] = Escape{k[p / kLanes][p % kLanes], m[p / kLanes][p % kLanes]};
}

template <int Code>
void iterate_all(const IterationRule& rule, std::span<const float> re, std::span<const float> im,
                 std::span<Escape> out) {
  const std::size_t total = out.size();
  for (std::size_t first = 0; first < total; first += kBatch) {
    const int n = static_cast<int>(std::min<std::size_t>(kBatch, total - first));
    iterate_batch<Code>(rule, re.data() + first, im.data() + first, out.data() + first, n);
  }
}

using IterateAll = void (*)(const IterationRule&, std::span<const float>, std::span<const float>, std::span<Escape>);

template <int... Codes>
constexpr auto kernels(std::integer_sequence<int, Codes...>) {
  return std::array<IterateAll, sizeof...(Codes)>{&iterate_all<Codes>...};
}

}  // namespace

void iterate_points(const IterationRule& rule, std::span<const float> re, std::span<const float> im,
                    std::span<Escape> out) {
  static constexpr auto table = kernels(std::make_integer_sequence<int, 15>{});
  if (out.empty() || re.size() < out.size() || im.size() < out.size()) return;
  const auto code = static_cast<std::size_t>(std::clamp(rule.measure, 0, 14));
  table[code](rule, re, im, out);
}

}  // namespace bx::charts
