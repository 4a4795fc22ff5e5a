#pragma once
// Number helpers shared by the whole program.

#include <cmath>
#include <string_view>

namespace bx::platform {

// The integral part of n, truncated toward zero (floor for n >= 0, ceiling for n < 0).
inline double INTEG(double n) { return std::trunc(n); }

// The number at the start of a text: leading blanks, a sign, digits and one decimal point;
// 0 when the text does not begin with a number.
double text_value(std::string_view text);

}  // namespace bx::platform
