#include "platform/trafo/grid_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <string_view>

#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/sha256.h"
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
  explicit Records(std::string&& bytes) = delete;  // the bytes are viewed, not kept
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
  // A node record: the latitude shift and the longitude shift (then their accuracies).
  std::pair<double, double> shifts(std::size_t r) const {
    float lat = 0.0f, lon = 0.0f;
    std::memcpy(&lat, bytes_.data() + r * kRecord, sizeof lat);
    std::memcpy(&lon, bytes_.data() + r * kRecord + 4, sizeof lon);
    return {lat, lon};
  }

 private:
  std::string_view bytes_;  // the file's bytes, held by the reader for as long as it reads them
};

// The number of grid nodes between two edges at a spacing, when the edges lie on the spacing.
std::optional<std::int64_t> nodes(double from, double to, double step) {
  if (!(step > 0.0) || !(to >= from) || !std::isfinite(to - from)) return std::nullopt;
  const double n = (to - from) / step;
  if (n > 1e7 || std::fabs(n - std::round(n)) > 1e-6) return std::nullopt;
  return static_cast<std::int64_t>(std::round(n)) + 1;
}

// An angle in seconds of arc as degrees, minutes and whole seconds, with its direction.
std::string angle_text(double seconds, char positive, char negative) {
  const long total = std::lround(std::fabs(seconds));
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%ld\xB0%02ld'%02ld\" %c", total / 3600, total / 60 % 60, total % 60,
                seconds < 0 ? negative : positive);
  return buffer;
}

// Seconds of arc to three decimals, with the German decimal comma, whatever the locale. The
// values come from floats of the file (or the difference of two), at most 40 digits before the
// comma, so the buffer always holds them.
std::string seconds_text(double seconds) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 3).ptr;
  std::string text(buffer, end);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// One sub-grid's nodes in file order: rows from south to north, each from east to west.
struct SubGrid {
  std::size_t first = 0;  // record number of the first node
  std::int64_t rows = 0, columns = 0;
  double south = 0.0, east_west = 0.0;  // seconds; the eastern edge counted positive to the west
  double lat_step = 0.0, lon_step = 0.0;

  std::string node_text(std::int64_t r, std::int64_t c) const {
    const double lat = south + static_cast<double>(r) * lat_step;
    const double lon = -(east_west + static_cast<double>(c) * lon_step);
    return "Gitterpunkt " + angle_text(lat, 'N', 'S') + " " + angle_text(lon, 'O', 'W');
  }
};

// Every node's shifts within the range of the datum shift and close to those of the nodes before
// it in its row and its column; the first node that is not, or nothing.
std::optional<std::string> bad_node(const Records& rec, const SubGrid& g) {
  const auto at = [&](std::int64_t r, std::int64_t c) {
    return rec.shifts(g.first + static_cast<std::size_t>(r * g.columns + c));
  };
  for (std::int64_t r = 0; r < g.rows; ++r) {
    for (std::int64_t c = 0; c < g.columns; ++c) {
      const auto [lat, lon] = at(r, c);
      if (!(lat >= kLatShiftMin && lat <= kLatShiftMax && lon >= kLonShiftMin && lon <= kLonShiftMax))
        return g.node_text(r, c) + std::string(": Verschiebung außerhalb des Bereichs DHDN - ETRS89 (Breite "_cp) +
               seconds_text(lat) + std::string(", Länge "_cp) + seconds_text(lon) + " Bogensekunden)";
      for (const auto& [nr, nc] : {std::pair{r, c - 1}, std::pair{r - 1, c}}) {
        if (nr < 0 || nc < 0) continue;
        const auto [n_lat, n_lon] = at(nr, nc);
        const double step = std::max(std::fabs(lat - n_lat), std::fabs(lon - n_lon));
        if (step > kNeighbourStep)
          return g.node_text(r, c) + ": Verschiebung weicht um " + seconds_text(step) +
                 " Bogensekunden vom " + g.node_text(nr, nc) + " ab";
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<GridExtent> check_grid_file(const std::filesystem::path& file, std::string& error) {
  std::string bytes;
  if (!read_file(file, bytes, kMaxGridFile, error)) return std::nullopt;
  const auto fail = [&](std::string_view why) {
    error = path_text(file) + ": " + std::string(why);
    return std::nullopt;
  };
  const bool published = sha256_hex(bytes) == kPublishedGridSha256;
  const Records rec(bytes);
  if (!rec.has(kHeaderRecords - 1) || rec.label(0) != "NUM_OREC" || rec.integer(0) != kHeaderRecords ||
      rec.label(1) != "NUM_SREC" || rec.integer(1) != kHeaderRecords || rec.label(2) != "NUM_FILE")
    return fail("kein NTv2-Kopf");
  // The range of the shifts below is in seconds of arc, as PROJ reads them.
  if (rec.label(3) != "GS_TYPE " || bytes.compare(3 * kRecord + 8, 8, "SECONDS ") != 0)
    return fail("Verschiebungen nicht in Bogensekunden");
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
    const SubGrid grid{at + kHeaderRecords, *rows, *columns, south, rec.real(at + 6), rec.real(at + 8), rec.real(at + 9)};
    at += kHeaderRecords + static_cast<std::size_t>(count);
    if (at * kRecord > bytes.size()) return fail("gekürzt"_cp);
    if (!published)
      if (const auto bad = bad_node(rec, grid)) return fail(*bad);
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
