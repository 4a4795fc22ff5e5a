#pragma once
// The colour object of the drawing kit: red, green and blue, each 0 to 255.

#include <cstdint>
#include <variant>

#include "graphics/kit/number_variant.h"

namespace bx::graphics {

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  constexpr Color() = default;
  constexpr Color(int r, int g, int b)
      : red(static_cast<std::uint8_t>(r & 0xFF)), green(static_cast<std::uint8_t>(g & 0xFF)),
        blue(static_cast<std::uint8_t>(b & 0xFF)) {}
  bool operator==(const Color&) const = default;
};

// A colour argument: a colour number (any number) or a colour object.
using ColourArg = NumberVariant<std::variant<double, Color>>;

}  // namespace bx::graphics
