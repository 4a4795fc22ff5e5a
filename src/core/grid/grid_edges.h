#pragma once
// The edges of the TK25 sheet grid, packed: 100 columns of 10' from 5°40' east and 100 rows of
// 6' from 56°00' north. Sheet (row, column) has its south-west corner at column edge `column`
// and row edge `row + 1`.

#include <algorithm>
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

// Whole minutes of a packed value ggmmss.
constexpr std::int32_t packed_minutes(std::int32_t packed) { return packed / 10000 * 60 + packed / 100 % 100; }

// The first column whose eastern edge is not west of the packed longitude lon, kSheets when
// there is none. The grid is regular in minutes, which gives the column but for an edge's width;
// the edges decide.
constexpr std::size_t first_column_of(std::int32_t lon) {
  auto c = static_cast<std::size_t>(std::clamp((packed_minutes(lon) - 340) / 10, 0, static_cast<int>(kSheets)));
  while (c > 0 && kColumnEdges[c] >= lon) --c;
  while (c < kSheets && kColumnEdges[c + 1] < lon) ++c;
  return c;
}

// The first row whose southern edge is not north of the packed latitude lat, kSheets when there
// is none.
constexpr std::size_t first_row_of(std::int32_t lat) {
  auto r = static_cast<std::size_t>(std::clamp((3360 - packed_minutes(lat)) / 6, 0, static_cast<int>(kSheets)));
  while (r > 0 && kRowEdges[r] <= lat) --r;
  while (r < kSheets && kRowEdges[r + 1] > lat) ++r;
  return r;
}

}  // namespace bx::core::grid
