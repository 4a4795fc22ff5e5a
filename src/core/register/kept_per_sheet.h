#pragma once
// Answers kept per TK25 sheet number (the cells 0000 to 9999 of the sheet grid) while the
// register stays open. What follows from the register alone cannot change meanwhile, so it is
// looked up at a sheet's first use; opening or closing the register forgets every answer.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/register/open_close.h"

namespace bx::core {

template <typename T>
class KeptPerSheet {
 public:
  static constexpr std::size_t kSheetNumbers = 10000;

  // The number of a sheet number text of four digits; none for any other text.
  static std::optional<std::size_t> number_of(std::string_view nummer) {
    if (nummer.size() != 4) return std::nullopt;
    std::size_t n = 0;
    for (const char c : nummer) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
  }
  // A sheet number as a number; none outside 0 to 9999.
  static std::optional<std::size_t> number_of(std::int64_t n) {
    if (n < 0 || n >= static_cast<std::int64_t>(kSheetNumbers)) return std::nullopt;
    return static_cast<std::size_t>(n);
  }

  // The answer kept for sheet number n (below kSheetNumbers); none when it was not kept since
  // the register was last opened.
  const T* find(std::size_t n) {
    renew();
    const std::optional<T>& slot = slots_[n];
    return slot ? &*slot : nullptr;
  }
  // Keeps the answer for sheet number n (below kSheetNumbers).
  const T& keep(std::size_t n, T answer) {
    renew();
    return slots_[n].emplace(std::move(answer));
  }

 private:
  void renew() {
    if (generation_ == register_generation()) return;
    slots_.assign(kSheetNumbers, std::nullopt);
    generation_ = register_generation();
  }

  std::uint64_t generation_ = ~std::uint64_t{0};
  std::vector<std::optional<T>> slots_;
};

}  // namespace bx::core
