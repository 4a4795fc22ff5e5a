#pragma once
// The datum grid file (NTv2) of the DHDN to ETRS89 conversion: checked whole before PROJ uses
// it, and the area it covers. PROJ reads a grid's values only when a conversion needs them, so a
// file cut short or overwritten would otherwise show only as failed or wrong conversions in part
// of the area.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bx::platform::trafo {

// The area that a grid covers, in degrees (east and north positive).
struct GridExtent {
  double west = 0.0, east = 0.0, south = 0.0, north = 0.0;
  // Whether the position lies inside, at least margin degrees from the edge.
  bool holds(double lon, double lat, double margin) const {
    return lon >= west + margin && lon <= east - margin && lat >= south + margin && lat <= north - margin;
  }
};

// The SHA-256 of the published BeTA2007 grid (BETA2007.gsb of the AdV, as PROJ's data carry it).
inline constexpr std::string_view kPublishedGridSha256 =
    "6588e7b5fcca7dfad848085b7b621bf4b2e73866a0af3c459daa955deaacc3da";

// What a node's shift may be, in seconds of arc (NTv2 counts longitudes positive to the west).
// Over the grid's area DHDN and ETRS89 differ by 2.7 to 6.4 seconds southward and 1.7 to 7.7
// seconds westward (BeTA2007 and the Helmert set EPSG:1776 alike); the range leaves about one
// second (20 to 30 m) on either side. Neighbouring nodes of the published grid differ by at most
// 0.08 seconds in latitude and 0.16 seconds in longitude, so a step of more than 0.3 seconds
// (5 to 9 m) between neighbours is no datum shift.
inline constexpr double kLatShiftMin = -7.5, kLatShiftMax = -1.5;
inline constexpr double kLonShiftMin = 0.5, kLonShiftMax = 9.0;
inline constexpr double kNeighbourStep = 0.3;

// Reads the headers of a little-endian NTv2 file and checks that every sub-grid's values are
// all there. A file whose SHA-256 is that of the published grid is taken as it is; in any other
// file every node is checked: both shifts within the range above, and within the neighbour step
// of the shifts of the nodes next to it in its row and its column. The extent of the top-level
// sub-grids, or nothing with the reason in error (naming the file and, for a node, where it lies).
std::optional<GridExtent> check_grid_file(const std::filesystem::path& file, std::string& error);

}  // namespace bx::platform::trafo
