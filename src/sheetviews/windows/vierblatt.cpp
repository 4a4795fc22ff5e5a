#include "sheetviews/windows/vierblatt.h"

#include "core/position/kartenparameter.h"
#include "graphics/canvas/graphics.h"

namespace bx::sheetviews {

namespace {

using K = core::Kartenparameter;

struct SheetFields {
  std::string K::*nummer;
  std::string K::*name;
  double K::*rechts;
  double K::*hoch;
  double K::*lang;
  double K::*breit;
  std::string K::*lang_text;
  std::string K::*breit_text;
};

constexpr SheetFields kSheetFields[4] = {
    {&K::cBlattNummer1, &K::cBlattName1, &K::fEckGkRechts1, &K::fEckGkHoch1, &K::fEckGeoLangGr1,
     &K::fEckGeoBreitGr1, &K::cEckGeoLangGr1, &K::cEckGeoBreitGr1},
    {&K::cBlattNummer2, &K::cBlattName2, &K::fEckGkRechts2, &K::fEckGkHoch2, &K::fEckGeoLangGr2,
     &K::fEckGeoBreitGr2, &K::cEckGeoLangGr2, &K::cEckGeoBreitGr2},
    {&K::cBlattNummer3, &K::cBlattName3, &K::fEckGkRechts3, &K::fEckGkHoch3, &K::fEckGeoLangGr3,
     &K::fEckGeoBreitGr3, &K::cEckGeoLangGr3, &K::cEckGeoBreitGr3},
    {&K::cBlattNummer4, &K::cBlattName4, &K::fEckGkRechts4, &K::fEckGkHoch4, &K::fEckGeoLangGr4,
     &K::fEckGeoBreitGr4, &K::cEckGeoLangGr4, &K::cEckGeoBreitGr4},
};

// The corner's longitude and latitude texts, "L " and "B " with six digits: the stored texts
// where the corner shares the south-west corner's value, else the packed value rounded.
void paint_corner_labels(graphics::GRAPHICS& g, const MatchingSheet& s, Corner corner, WorldPoint c,
                         CornerSide side) {
  const GeoCorners geo = geo_corners(s.lang, s.breit);
  const GeoCorner& at = corner == Corner::SouthWest   ? geo.sw
                        : corner == Corner::NorthWest ? geo.nw
                        : corner == Corner::NorthEast ? geo.ne
                                                      : geo.se;
  const std::string lang = side.west ? stored_digits(s.lang_text) : packed_digits(at.lang);
  const std::string breit = side.south ? stored_digits(s.breit_text) : packed_digits(at.breit);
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
  const K& k = core::KARTENPARAMETER;
  sheets_.clear();
  for (const SheetFields& f : kSheetFields) {
    if ((k.*f.nummer).empty()) break;
    MatchingSheet s{k.*f.nummer, k.*f.name, {k.*f.rechts, k.*f.hoch}, k.*f.lang, k.*f.breit, k.*f.lang_text,
                    k.*f.breit_text, {}};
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
