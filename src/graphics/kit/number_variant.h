#pragma once
// Argument values of the drawing kit that are either a number or something else (a colour
// object, a face name, a picture source). The number is held as a double, but any other
// arithmetic value but bool is taken as that number too, so that whole numbers (12, 2L, 300u)
// and floats need no cast and never make a call ambiguous. bool is no number: it is refused.

#include <type_traits>
#include <utility>

namespace bx::graphics {

template <class Variant>
class NumberVariant : public Variant {
 public:
  NumberVariant() = default;
  // Every arithmetic type but bool becomes the double alternative. The variant's own converting
  // constructor is not inherited: it would take float (and double) as well and make a float
  // argument ambiguous.
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  NumberVariant(T v) : Variant(static_cast<double>(v)) {}
  // Anything else the variant takes (a colour object, a text, another alternative).
  template <class T>
    requires(!std::is_arithmetic_v<std::remove_cvref_t<T>> &&
             !std::is_base_of_v<NumberVariant, std::remove_cvref_t<T>> && std::is_constructible_v<Variant, T &&>)
  NumberVariant(T&& v) : Variant(std::forward<T>(v)) {}
};

}  // namespace bx::graphics
