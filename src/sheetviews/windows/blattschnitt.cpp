/*
 * Draws one sheet's outline and writes three pairs of coordinates at each corner. prepare() has to
 * run first: it keeps the corners twice, as computed for the sheet and as moved into the common
 * drawing strip. draw() places everything by the moved corners, while corner_texts() takes its
 * Gauß-Krüger values from the computed ones, so moving a corner for drawing does not change the
 * numbers written beside it.
 */
#include "sheetviews/windows/blattschnitt.h"

#include <array>

#include "core/geodesy/conversions.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "graphics/canvas/graphics.h"
#include "platform/text/cp1252.h"

namespace bx::sheetviews {

using namespace platform::literals;

namespace {

// Draws a corner's texts: the horizontal ones in rows below or above the sheet, the vertical
// ones in columns left or right of it, Gauß-Krüger nearest, geographic farthest out.
void paint_cut_texts(graphics::GRAPHICS& g, WorldPoint c, CornerSide side, const CutCornerTexts& t) {
  // The order matters: even indexes are written horizontally, odd ones vertically, and each pair
  // shares one distance from the sheet.
  const std::array<const std::string*, 6> texts{&t.gk_rechts, &t.gk_hoch, &t.utm_ost, &t.utm_nord, &t.lang, &t.breit};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The integer division i / 2 gives both texts of a pair the same row: indexes 0 and 1 lie 350
    // m out, 2 and 3 lie 700 m out, 4 and 5 lie 1050 m out.
    const double distance = BlattschnittDrawing::kFontHeight * static_cast<double>(i / 2 + 1);
    if (i % 2 == 0) {
      set_profile_font(g, BlattschnittDrawing::kFontWidth, BlattschnittDrawing::kFontHeight, 0.0);
      g.PAINTSTRING(c.x, side.south ? c.y - distance : c.y + distance, *texts[i], side.horizontal_anchor());
    } else {
      set_profile_font(g, BlattschnittDrawing::kFontWidth, BlattschnittDrawing::kFontHeight, side.vertical_angle());
      paint_vertical_text(g, side.west ? c.x - distance : c.x + distance, c.y, *texts[i], side,
                          side.vertical_starts_at_corner());
    }
  }
}

}  // namespace

std::optional<double> BlattschnittDrawing::prepare() {
  natural_ = current_sheet_corners();
  frame_ = group_frame(natural_);
  drawn_ = into_strip(natural_, frame_.strip);
  // The margin of 7.5 * 350 = 2625 m is shared by two opposite sides, which leaves about 1312 m on
  // each, beyond the outermost text distance of 1050 m.
  return frame_.view.extent + kMargin;
}

CutCornerTexts BlattschnittDrawing::corner_texts(Corner corner) const {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  // The south-west corner is the stored one, so its texts are taken over as they stand; the other
  // three corners are calculated below.
  if (corner == Corner::SouthWest)
    return {k.cEckGkRechts1 + " GK Rechts",        k.cEckGkHoch1 + " GK Hoch",
            k.cEckUtmOst1 + " UTM Ost",            k.cEckUtmNord1 + " UTM Nord",
            stored_digits(k.cEckGeoLangGr1) + std::string(" Geogr. Länge"_cp),
            stored_digits(k.cEckGeoBreitGr1) + " Geogr. Breite"};
  const GeoCorners geo = geo_corners(k.fEckGeoLangGr1, k.fEckGeoBreitGr1);
  const std::array<GeoCorner, 3> corners{geo.nw, geo.ne, geo.se};
  const std::array<GkPoint, 3> gk{natural_.nw, natural_.ne, natural_.se};
  // Relies on Corner numbering north-west, north-east and south-east as 1, 2 and 3, matching both
  // arrays. The at() call throws for another value before gk[i] is read.
  const auto i = static_cast<std::size_t>(corner) - 1;
  const GeoCorner& c = corners.at(i);
  double ost = 0.0;
  double nord = 0.0;
  core::GEOTOUTM(c.lang, c.breit, ost, nord);
  // Exact comparison of doubles: a corner that shares a coordinate with the south-west corner
  // reuses the stored digits for it, and a differing coordinate is formatted from its packed
  // value.
  const bool west = c.lang == geo.sw.lang;
  const bool south = c.breit == geo.sw.breit;
  return {core::zahl_text(gk[i].rechts, 7, 0) + " GK Rechts",
          core::zahl_text(gk[i].hoch, 7, 0) + " GK Hoch",
          core::zahl_text(ost, 8, 0) + " UTM Ost",
          core::zahl_text(nord, 7, 0) + " UTM Nord",
          (west ? stored_digits(k.cEckGeoLangGr1) : packed_digits(c.lang)) + std::string(" Geogr. Länge"_cp),
          (south ? stored_digits(k.cEckGeoBreitGr1) : packed_digits(c.breit)) + " Geogr. Breite"};
}

void BlattschnittDrawing::draw(graphics::GRAPHICS& g) {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  const GkPoint centre = frame_.view.centre;
  g.SETLINECOLOR(colour::kBlack);
  paint_cornered_outline(g, drawn_, centre, [&](Corner corner, WorldPoint p, CornerSide side) {
    paint_cut_texts(g, p, side, corner_texts(corner));
  });
  paint_sheet_title(g, drawn_, centre, k.cBlattNummer1, k.cBlattName1);
  g.SETLINECOLOR(colour::kDarkBlue);
  paint_current_point(g, frame_.strip, centre);
}

}  // namespace bx::sheetviews
