#include "platform/trafo/grid_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform::trafo {

using namespace bx::platform::literals;

namespace {

constexpr std::size_t kRecord = 16;  // label of 8 bytes, value of 8 bytes
constexpr std::int32_t kHeaderRecords = 11;
constexpr std::uint64_t kMaxGridFile = std::uint64_t{256} << 20;

// The records of the file, bounds-checked.
class Records {
 public:
  explicit Records(std::string_view bytes) : bytes_(bytes) {}
  bool has(std::size_t r) const { return (r + 1) * kRecord <= bytes_.size(); }
  std::string_view label(std::size_t r) const { return bytes_.substr(r * kRecord, 8); }
  std::int32_t integer(std::size_t r) const {
    std::int32_t v = 0;
    std::memcpy(&v, bytes_.data() + r * kRecord + 8, sizeof v);
    return v;
  }
  double real(std::size_t r) const {
    double v = 0.0;
    std::memcpy(&v, bytes_.data() + r * kRecord + 8, sizeof v);
    return v;
  }

 private:
  std::string_view bytes_;
};

// The number of grid nodes between two edges at a spacing, when the edges lie on the spacing.
std::optional<std::int64_t> nodes(double from, double to, double step) {
  if (!(step > 0.0) || !(to >= from) || !std::isfinite(to - from)) return std::nullopt;
  const double n = (to - from) / step;
  if (n > 1e7 || std::fabs(n - std::round(n)) > 1e-6) return std::nullopt;
  return static_cast<std::int64_t>(std::round(n)) + 1;
}

}  // namespace

std::optional<GridExtent> check_ntv2_file(const std::filesystem::path& file, std::string& error) {
  std::string bytes;
  if (!read_file(file, bytes, kMaxGridFile, error)) return std::nullopt;
  const auto fail = [&](std::string_view why) {
    error = path_text(file) + ": " + std::string(why);
    return std::nullopt;
  };
  const Records rec(bytes);
  if (!rec.has(kHeaderRecords - 1) || rec.label(0) != "NUM_OREC" || rec.integer(0) != kHeaderRecords ||
      rec.label(1) != "NUM_SREC" || rec.integer(1) != kHeaderRecords || rec.label(2) != "NUM_FILE")
    return fail("kein NTv2-Kopf");
  const std::int32_t grids = rec.integer(2);
  if (grids < 1 || grids > 1000) return fail("Zahl der Teilgitter ungültig"_cp);

  std::optional<GridExtent> extent;
  std::size_t at = kHeaderRecords;  // record number of the next sub-grid header
  for (std::int32_t g = 0; g < grids; ++g) {
    if (!rec.has(at + kHeaderRecords - 1)) return fail("gekürzt"_cp);
    static constexpr std::string_view kLabels[] = {"SUB_NAME", "PARENT  ", "CREATED ", "UPDATED ", "S_LAT   ", "N_LAT   ",
                                                   "E_LONG  ", "W_LONG  ", "LAT_INC ", "LONG_INC", "GS_COUNT"};
    for (std::size_t i = 0; i < std::size(kLabels); ++i)
      if (rec.label(at + i) != kLabels[i]) return fail("Kopf eines Teilgitters beschädigt"_cp);
    // Seconds of arc; longitudes count positive to the west.
    const double south = rec.real(at + 4), north = rec.real(at + 5);
    const double east = -rec.real(at + 6), west = -rec.real(at + 7);
    const auto rows = nodes(south, north, rec.real(at + 8));
    const auto columns = nodes(west, east, rec.real(at + 9));
    const std::int32_t count = rec.integer(at + 10);
    if (!rows || !columns || count != *rows * *columns) return fail("Ausdehnung eines Teilgitters ungültig"_cp);
    const bool top_level = bytes.compare((at + 1) * kRecord + 8, 4, "NONE") == 0;
    at += kHeaderRecords + static_cast<std::size_t>(count);
    if (at * kRecord > bytes.size()) return fail("gekürzt"_cp);
    if (top_level) {
      const GridExtent e{west / 3600.0, east / 3600.0, south / 3600.0, north / 3600.0};
      extent = extent ? GridExtent{std::min(extent->west, e.west), std::max(extent->east, e.east),
                                   std::min(extent->south, e.south), std::max(extent->north, e.north)}
                      : e;
    }
  }
  if (!extent) return fail("kein Teilgitter ohne Obergitter");
  return extent;
}

}  // namespace bx::platform::trafo
