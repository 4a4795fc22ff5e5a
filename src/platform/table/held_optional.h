#pragma once
// HeldOptional: what the table and index factories return. It is a std::optional in every way
// except one: -> reaches the value only through an optional held in a variable. On a temporary
// result -> would hand out the value as an lvalue, so a view made from it
// (DbfTable::make(...)->record(1)) would compile and outlive the table; through * or value() the
// temporary stays an rvalue, and the views' members refuse it.

#include <optional>
#include <utility>

namespace bx::platform {

template <class T>
class HeldOptional : public std::optional<T> {
 public:
  using std::optional<T>::optional;
  HeldOptional(std::optional<T> value) : std::optional<T>(std::move(value)) {}

  T* operator->() & { return std::optional<T>::operator->(); }
  const T* operator->() const& { return std::optional<T>::operator->(); }
  const T* operator->() const&& = delete;
};

}  // namespace bx::platform
