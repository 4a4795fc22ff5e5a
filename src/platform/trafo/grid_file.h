#pragma once
// The datum grid file (NTv2): its structure checked before PROJ uses it, and the area it covers.
// PROJ reads a grid's values only when a conversion needs them, so a file cut short or
// overwritten would otherwise show only as failed conversions in part of the area.

#include <filesystem>
#include <optional>
#include <string>

namespace bx::platform::trafo {

// The area that a grid covers, in degrees (east and north positive).
struct GridExtent {
  double west = 0.0, east = 0.0, south = 0.0, north = 0.0;
  // Whether the position lies inside, at least margin degrees from the edge.
  bool holds(double lon, double lat, double margin) const {
    return lon >= west + margin && lon <= east - margin && lat >= south + margin && lat <= north - margin;
  }
};

// Reads the headers of a little-endian NTv2 file and checks that every sub-grid's values are
// all there. The extent of its top-level sub-grids, or nothing with the reason in error.
std::optional<GridExtent> check_ntv2_file(const std::filesystem::path& file, std::string& error);

}  // namespace bx::platform::trafo
