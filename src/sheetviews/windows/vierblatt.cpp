/*
 * Collects the sheets listed for the current position and writes longitude and latitude into their
 * corners. VierblattDrawing::prepare copies the sheet blocks into sheets_ and computes each
 * outline; draw_outline then handles one sheet at a time and reaches paint_corner_labels through a
 * callback for the corners.
 */
#include "sheetviews/windows/vierblatt.h"

#include "core/current_position/kartenparameter.h"
#include "graphics/canvas/graphics.h"

namespace bx::sheetviews {

namespace {

// The corner's longitude and latitude texts, "L " and "B " with six digits: the stored texts
// where the corner shares the south-west corner's value, else the packed value rounded.
void paint_corner_labels(graphics::GRAPHICS& g, const MatchingSheet& s, Corner corner, WorldPoint c,
                         CornerSide side) {
  const GeoCorners geo = geo_corners(s.lang, s.breit);
  const GeoCorner& at = corner == Corner::SouthWest   ? geo.sw
                        : corner == Corner::NorthWest ? geo.nw
                        : corner == Corner::NorthEast ? geo.ne
                                                      : geo.se;
  // At the north-west corner, for example, the longitude is the stored text and the latitude the
  // rounded value.
  const std::string lang = side.west ? stored_digits(s.lang_text) : packed_digits(at.lang);
  const std::string breit = side.south ? stored_digits(s.breit_text) : packed_digits(at.breit);
  // The signs point from the corner into the sheet. At the north-east corner both are -1, so the
  // longitude text is anchored 1000 m west and 500 m south of the corner; the latitude text has
  // the two distances swapped.
  const double inward_x = side.west ? 1.0 : -1.0;
  const double inward_y = side.south ? 1.0 : -1.0;
  constexpr double kAlong = 1000.0;
  constexpr double kInside = VierblattDrawing::kFontHeight;
  set_profile_font(g, VierblattDrawing::kFontWidth, VierblattDrawing::kFontHeight, 0.0);
  g.PAINTSTRING(c.x + inward_x * kAlong, c.y + inward_y * kInside, "L " + lang, side.horizontal_anchor());
  set_profile_font(g, VierblattDrawing::kFontWidth, VierblattDrawing::kFontHeight, side.vertical_angle());
  paint_vertical_text(g, c.x + inward_x * kInside, c.y + inward_y * kAlong, "B " + breit, side,
                      side.vertical_starts_at_corner());
}

}  // namespace

std::optional<double> VierblattDrawing::prepare() {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  // Emptied first, so that a repeated call does not add the same sheets again.
  sheets_.clear();
  for (int n = 1; n <= core::kSheetBlockCount; ++n) {
    const core::ConstSheetBlock b = core::sheet_block(k, n);
    // The first block without a number ends the list; later blocks are not looked at.
    if (b.cBlattNummer.empty()) break;
    MatchingSheet s{b.cBlattNummer,  b.cBlattName,      {b.fEckGkRechts, b.fEckGkHoch}, b.fEckGeoLangGr, b.fEckGeoBreitGr,
                    b.cEckGeoLangGr, b.cEckGeoBreitGr, {}};
    s.natural = sheet_corners(s.sw, s.lang, s.breit);
    sheets_.push_back(std::move(s));
  }
  return frame_sheets();
}

void VierblattDrawing::draw_outline(graphics::GRAPHICS& g, const MatchingSheet& s, const Corners& drawn,
                                    GkPoint centre) {
  paint_cornered_outline(g, drawn, centre, [&](Corner corner, WorldPoint p, CornerSide side) {
    paint_corner_labels(g, s, corner, p, side);
  });
}

}  // namespace bx::sheetviews
