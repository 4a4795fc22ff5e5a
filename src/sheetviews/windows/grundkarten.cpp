/*
 * Encloses the sheet in whole grid cells and labels each cell. prepare() converts the corners to
 * one drawing strip, rounds their extremes outward to the grid and derives centre and extent;
 * draw() subtracts that centre from every coordinate. Box, centre and labels are meaningful only
 * while placed() is true, because a failed prepare() leaves the earlier sheet's box in place. The
 * westernmost column needs extra care, as it may belong to the neighbouring strip.
 */
#include "sheetviews/windows/grundkarten.h"

#include <algorithm>
#include <cmath>

#include "core/geodesy/conversions.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "graphics/canvas/graphics.h"

namespace bx::sheetviews {

namespace {

constexpr double kLabelInset = 75.0;
constexpr double kNorthingRaise = 400.0;

// Rounds to the grid line at or below v, for values of zero or more: 5601000 becomes 5600000.
double down(double v) { return v - std::fmod(v, GrundkartenDrawing::kGrid); }
// A value already on a grid line stays there; 5601000 becomes 5602000.
double up(double v) { return std::fmod(v, GrundkartenDrawing::kGrid) == 0.0 ? down(v) : down(v) + GrundkartenDrawing::kGrid; }

}  // namespace

std::optional<double> GrundkartenDrawing::prepare() {
  const Corners natural = current_sheet_corners();
  // Clears the cached kilometre value of the previous sheet; 0.0 means not yet found.
  western_strip_km_ = 0.0;
  // A corner that could not be converted lies at 0/0: a grid box around it would reach from 0
  // to millions of metres. Such a sheet gets the background only.
  placed_ = !has_failed_corner(natural);
  if (!placed_) return std::nullopt;
  strip_ = drawing_strip(natural);
  drawn_ = into_strip(natural, strip_);
  // The sheet's edges run at a slant to the grid, so each side takes the outermost of its two
  // corners.
  box_ = {down(std::min(drawn_.nw.rechts, drawn_.sw.rechts)), up(std::max(drawn_.ne.rechts, drawn_.se.rechts)),
          down(std::min(drawn_.sw.hoch, drawn_.se.hoch)), up(std::max(drawn_.nw.hoch, drawn_.ne.hoch))};
  centre_ = {box_.west + (box_.east - box_.west) / 2.0, box_.south + (box_.north - box_.south) / 2.0};
  return kMarginFactor * std::max(box_.east - box_.west, box_.north - box_.south);
}

double GrundkartenDrawing::western_kilometre(double hoch) const {
  const double own_km = box_.west / 1000.0;
  double lang = 0.0;
  double breit = 0.0;
  // Converting to geographic coordinates and back yields the easting in the point's own strip. If
  // its kilometre value is unchanged, the point belongs to the drawing strip and the box value can
  // be used as it is.
  core::GKTOGEO(box_.west, hoch, lang, breit);
  const GkPoint back = geo_to_gk(lang, breit);
  if (std::round(back.rechts / 1000.0) == own_km) return own_km;
  if (western_strip_km_ == 0.0) {
    // The sheet's western edge, 2 seconds further west, in its own (western) strip.
    const core::Kartenparameter& k = core::KARTENPARAMETER;
    const double west = graad(k.fEckGeoLangGr1, -2.0);
    // The smaller easting of the edge's lower and upper end is rounded down to the grid, then
    // expressed in kilometres: 2601234 gives 2600.
    const double r = std::min(geo_to_gk(west, k.fEckGeoBreitGr1).rechts,
                              geo_to_gk(west, graad(k.fEckGeoBreitGr1, kSheetHeight)).rechts);
    western_strip_km_ = std::round((r - std::fmod(r, kGrid)) / 1000.0);
  }
  return western_strip_km_;
}

std::vector<GrundkartenDrawing::Label> GrundkartenDrawing::labels() const {
  std::vector<Label> out;
  // Each y is the southern line of a row, so the loop starts one grid width below the top: a box
  // from 5600000 to 5606000 gives rows at 5604000, 5602000 and 5600000.
  for (double y = box_.north - kGrid; y >= box_.south; y -= kGrid) {
    for (double x = box_.west; x <= box_.east - kGrid; x += kGrid) {
      // The exact comparison holds because x starts as box_.west itself.
      const double km = x == box_.west ? western_kilometre(y) : x / 1000.0;
      out.push_back({std::string("R").append(core::zahl_text(km, 4, 0)), x + kLabelInset, y});
      out.push_back({std::string("H").append(core::zahl_text(y / 1000.0, 4, 0)), x + kLabelInset, y + kNorthingRaise});
    }
  }
  return out;
}

void GrundkartenDrawing::draw(graphics::GRAPHICS& g) {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  g.SETLINECOLOR(colour::kDarkBlue);
  g.SETLINEWIDTH(2);
  paint_outline(g, drawn_, centre_);

  g.SETSTRINGCOLOR(colour::kBlue);
  paint_sheet_title(g, drawn_, centre_, k.cBlattNummer1, k.cBlattName1);

  g.SETLINECOLOR(colour::kDarkRed);
  g.SETLINEWIDTH(1);
  paint_current_point(g, strip_, centre_);

  g.SETSTRINGCOLOR(colour::kBlack);
  set_profile_font(g, kFontWidth, kFontHeight, 0.0);
  const double cx = centre_.rechts;
  const double cy = centre_.hoch;
  // Both ends are included, since n cells need n + 1 lines. The bounds are whole multiples of the
  // grid width, so the steps meet the last line exactly.
  for (double y = box_.north; y >= box_.south; y -= kGrid) g.PAINTLINE(box_.west - cx, y - cy, box_.east - cx, y - cy);
  for (double x = box_.west; x <= box_.east; x += kGrid) g.PAINTLINE(x - cx, box_.north - cy, x - cx, box_.south - cy);
  for (const Label& l : labels()) g.PAINTSTRING(l.rechts - cx, l.hoch - cy, l.text, graphics::kAnchorLowerLeft);
}

}  // namespace bx::sheetviews
