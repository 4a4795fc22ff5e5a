#pragma once
// The geometry that the sheet drawings share: the four corners of a TK25 sheet in Gauß-Krüger
// metres, the drawing strip (the westernmost strip of the corners, into which every drawn point
// is moved), and the sheet centre and drawing extent of a set of corners.

#include <cstdint>
#include <span>

namespace bx::sheetviews {

// Packed geographic steps of one TK25 sheet: 10 minutes of longitude, 6 minutes of latitude.
inline constexpr double kSheetWidth = 1000.0;
inline constexpr double kSheetHeight = 600.0;

// A Gauß-Krüger point in metres, the strip number in the millions of the easting.
struct GkPoint {
  double rechts = 0.0;
  double hoch = 0.0;
  bool operator==(const GkPoint&) const = default;
};

// The corners of a drawn area, south-west, south-east, north-east and north-west.
struct Corners {
  GkPoint sw;
  GkPoint se;
  GkPoint ne;
  GkPoint nw;
  bool operator==(const Corners&) const = default;
};

// The packed value plus a packed difference; the value itself is left as it was.
double graad(double packed, double delta);

// The packed geographic corners of a TK25 cell, each as (longitude, latitude).
struct GeoCorner {
  double lang = 0.0;
  double breit = 0.0;
};
struct GeoCorners {
  GeoCorner sw, se, ne, nw;
};
// The corners of the cell whose south-west corner lies at the packed (lang, breit).
GeoCorners geo_corners(double lang, double breit);

// The point converted from packed geographic coordinates into its natural strip (0/0 when the
// conversion fails).
GkPoint geo_to_gk(double lang, double breit);

// The corners of the TK25 cell whose south-west corner lies at the packed (lang, breit): the
// south-west corner as given in `sw`, the others converted into their natural strips.
Corners sheet_corners(GkPoint sw, double lang, double breit);
// The same with the south-west corner converted too.
Corners sheet_corners(double lang, double breit);

// The smallest strip of the four corners.
std::int32_t drawing_strip(const Corners& c);
// The point moved one strip west when its strip is greater than `strip`.
GkPoint into_strip(GkPoint p, std::int32_t strip);
Corners into_strip(const Corners& c, std::int32_t strip);

// Sheet centre and drawing extent (before a window's margin) of corners in one strip: the
// centre halfway between the western and eastern, southern and northern extremes; the extent
// the largest of the edge and diagonal differences across and up.
struct SheetView {
  GkPoint centre;
  double extent = 0.0;
};
SheetView sheet_view(const Corners& c);

// True when a corner is the 0/0 of a failed conversion.
bool has_failed_corner(const Corners& c);

// The extreme corners of a group of sheets (corners in their natural strips, strip millions
// included in the comparisons): south-west the smallest easting and northing of the south-west
// corners, south-east the largest easting and smallest northing of the south-east corners,
// north-east the largest of both, north-west the smallest easting and largest northing.
Corners extreme_corners(std::span<const Corners> sheets);

// The frame of a drawn group: its drawing strip and, in that strip, its centre and extent.
struct GroupFrame {
  std::int32_t strip = 0;
  SheetView view;
};
GroupFrame group_frame(const Corners& natural);

}  // namespace bx::sheetviews
