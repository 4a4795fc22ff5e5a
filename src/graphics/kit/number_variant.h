#pragma once
// Argument values of the drawing kit that are either a number or something else (a colour
// object, a face name, a picture source). The number is held as a double, but any other
// arithmetic value but bool is taken as that number too, so that whole numbers (12, 2L, 300u)
// need no decimal point and never make a call ambiguous. bool is no number: it is refused.

#include <type_traits>

namespace bx::graphics {

template <class Variant>
class NumberVariant : public Variant {
 public:
  using Variant::Variant;
  NumberVariant() = default;
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, double>)
  NumberVariant(T v) : Variant(static_cast<double>(v)) {}
};

}  // namespace bx::graphics
