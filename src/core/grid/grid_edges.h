#pragma once
// The edges of the TK25 sheet grid, packed: 100 columns of 10' from 5°40' east and 100 rows of
// 6' from 56°00' north. Sheet (row, column) has its south-west corner at column edge `column`
// and row edge `row + 1`.

#include <array>
#include <cstddef>
#include <cstdint>

namespace bx::core::grid {

inline constexpr std::size_t kSheets = 100;

// Column edges from 5°40' in steps of 10', row edges from 56°00' in steps of -6', each step
// carrying 60 minutes into the degrees.
inline constexpr std::array<std::int32_t, kSheets + 1> kColumnEdges = [] {
  std::array<std::int32_t, kSheets + 1> e{};
  e[0] = 54000;
  for (std::size_t c = 1; c < e.size(); ++c) {
    e[c] = e[c - 1] + 1000;
    if (e[c] % 10000 == 6000) e[c] += 4000;
  }
  return e;
}();

inline constexpr std::array<std::int32_t, kSheets + 1> kRowEdges = [] {
  std::array<std::int32_t, kSheets + 1> e{};
  e[0] = 560000;
  for (std::size_t r = 1; r < e.size(); ++r) {
    e[r] = e[r - 1] - 600;
    if (e[r] % 10000 == 9400) e[r] -= 4000;
  }
  return e;
}();

}  // namespace bx::core::grid
