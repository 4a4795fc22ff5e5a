#pragma once
// The uniform random numbers of the fractal's random pixel order: values in [0, 1), the
// generator seeded with the number of seconds since midnight at the start of a drawing
// (graphics::seconds_since_midnight, the seed the program's other random colours use too).

#include <cstdint>
#include <random>

namespace bx::charts {

class RandomUnit {
 public:
  explicit RandomUnit(std::uint32_t seed) : engine_(seed) {}

  double operator()() { return static_cast<double>(engine_()) / 4294967296.0; }

 private:
  std::mt19937 engine_;
};

}  // namespace bx::charts
