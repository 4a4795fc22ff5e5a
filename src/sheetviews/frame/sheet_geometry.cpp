/*
 * Turns packed geographic sheet corners into Gauß-Krüger metres and derives the strip, centre and
 * extent of a drawing from them. Corners begin in their natural strips; drawing_strip picks the
 * westernmost, into_strip moves the corners there, and only then can sheet_view measure them. The
 * functions keep no state and return new values.
 */
#include "sheetviews/frame/sheet_geometry.h"

#include <algorithm>
#include <initializer_list>

#include "core/geodesy/conversions.h"
#include "core/geodesy/notation.h"
#include "core/geodesy/strips.h"

namespace bx::sheetviews {

double graad(double packed, double delta) { return core::GRAAD(packed, delta); }

GkPoint geo_to_gk(double lang, double breit) {
  GkPoint p;
  core::GEOTOGK(lang, breit, p.rechts, p.hoch);
  return p;
}

GeoCorners geo_corners(double lang, double breit) {
  // Plain addition would not carry: 95000 + 1000 gives 96000, which reads as 60 minutes, so the
  // step goes through graad.
  const double east = graad(lang, kSheetWidth);
  const double north = graad(breit, kSheetHeight);
  return {{lang, breit}, {east, breit}, {east, north}, {lang, north}};
}

Corners sheet_corners(GkPoint sw, double lang, double breit) {
  const GeoCorners g = geo_corners(lang, breit);
  return {sw, geo_to_gk(g.se.lang, g.se.breit), geo_to_gk(g.ne.lang, g.ne.breit), geo_to_gk(g.nw.lang, g.nw.breit)};
}

Corners sheet_corners(double lang, double breit) { return sheet_corners(geo_to_gk(lang, breit), lang, breit); }

std::int32_t drawing_strip(const Corners& c) {
  return std::min({core::STREIFEN(c.sw.rechts), core::STREIFEN(c.se.rechts), core::STREIFEN(c.ne.rechts),
                   core::STREIFEN(c.nw.rechts)});
}

GkPoint into_strip(GkPoint p, std::int32_t strip) {
  // One call moves one strip, so the corners may span two neighbouring strips at most.
  if (core::STREIFEN(p.rechts) > strip) core::GKMERIWEST(p.rechts, p.hoch, p.rechts, p.hoch);
  return p;
}

Corners into_strip(const Corners& c, std::int32_t strip) {
  return {into_strip(c.sw, strip), into_strip(c.se, strip), into_strip(c.ne, strip), into_strip(c.nw, strip)};
}

SheetView sheet_view(const Corners& c) {
  const double west = std::min(c.nw.rechts, c.sw.rechts);
  const double east = std::max(c.ne.rechts, c.se.rechts);
  const double south = std::min(c.se.hoch, c.sw.hoch);
  const double north = std::max(c.ne.hoch, c.nw.hoch);
  SheetView v;
  v.centre = {west + (east - west) / 2.0, south + (north - south) / 2.0};
  // These differences pair both eastern with both western corners, and likewise north with south,
  // so the largest equals the greater of east - west and north - south: spans of 11100 and 11200
  // give 11200.
  v.extent = std::max({c.ne.rechts - c.nw.rechts, c.se.rechts - c.sw.rechts, c.ne.rechts - c.sw.rechts,
                       c.se.rechts - c.nw.rechts, c.nw.hoch - c.sw.hoch, c.ne.hoch - c.se.hoch,
                       c.nw.hoch - c.se.hoch, c.ne.hoch - c.sw.hoch});
  return v;
}

bool has_failed_corner(const Corners& c) {
  for (const GkPoint& p : {c.sw, c.se, c.ne, c.nw})
    if (p.rechts == 0.0 && p.hoch == 0.0) return true;
  return false;
}

Corners extreme_corners(std::span<const Corners> sheets) {
  // Needs at least one sheet; SheetGroupDrawing returns before this call when its list is empty.
  Corners x = sheets.front();
  for (const Corners& sheet : sheets.subspan(1)) {
    const Corners* c = &sheet;
    // Easting and northing may come from different sheets: 3500000/5500000 and 3489000/5511000
    // give 3489000/5500000.
    x.sw = {std::min(x.sw.rechts, c->sw.rechts), std::min(x.sw.hoch, c->sw.hoch)};
    x.se = {std::max(x.se.rechts, c->se.rechts), std::min(x.se.hoch, c->se.hoch)};
    x.ne = {std::max(x.ne.rechts, c->ne.rechts), std::max(x.ne.hoch, c->ne.hoch)};
    x.nw = {std::min(x.nw.rechts, c->nw.rechts), std::max(x.nw.hoch, c->nw.hoch)};
  }
  return x;
}

GroupFrame group_frame(const Corners& natural) {
  GroupFrame f;
  // The strip comes first: measured across two strips, the strip number's millions would count as
  // distance.
  f.strip = drawing_strip(natural);
  f.view = sheet_view(into_strip(natural, f.strip));
  return f;
}

}  // namespace bx::sheetviews
