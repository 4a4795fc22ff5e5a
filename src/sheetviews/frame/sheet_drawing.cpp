/*
 * Gives the drawings their common parts: the sheet's corners and the current point, read from the
 * program-wide position, and the outline, title, point and labels painted from them. The painters
 * work in world units relative to a centre, so the calls of one paint need the same centre, and
 * the point needs the strip of the corners, for the parts to fit together.
 */
#include "sheetviews/frame/sheet_drawing.h"

#include <array>

#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "graphics/canvas/graphics.h"
#include "shell/globals.h"
#include "shell/title/sheet_title.h"
#include "sheetviews/frame/paint_frame.h"

namespace bx::sheetviews {

void SheetDrawing::set_world(graphics::GRAPHICS& g, double extent) const { set_centred_world(g, extent); }

Corners current_sheet_corners() {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  return sheet_corners({k.fEckGkRechts1, k.fEckGkHoch1}, k.fEckGeoLangGr1, k.fEckGeoBreitGr1);
}

// Starts from the geographic position, so that the point can be given in the strip the sheet is
// drawn in, even where that is not its natural one.
GkPoint current_point(std::int32_t strip) {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  return into_strip(geo_to_gk(k.fGeoLangGr, k.fGeoBreitGr), strip);
}

void paint_outline(graphics::GRAPHICS& g, const Corners& drawn, GkPoint centre) {
  const WorldPoint sw = relative_to(drawn.sw, centre);
  const WorldPoint nw = relative_to(drawn.nw, centre);
  const WorldPoint ne = relative_to(drawn.ne, centre);
  const WorldPoint se = relative_to(drawn.se, centre);
  g.PAINTLINE(sw.x, sw.y, nw.x, nw.y);
  g.PAINTLINE(nw.x, nw.y, ne.x, ne.y);
  g.PAINTLINE(ne.x, ne.y, se.x, se.y);
  g.PAINTLINE(se.x, se.y, sw.x, sw.y);
}

// Walks from south-west over north-west and north-east to south-east, drawing each edge before the
// dot at its far end. The south-west corner gets its text first but its dot last, after the
// closing edge.
void paint_cornered_outline(graphics::GRAPHICS& g, const Corners& drawn, GkPoint centre,
                            const CornerTextPainter& texts) {
  const WorldPoint sw = relative_to(drawn.sw, centre);
  texts(Corner::SouthWest, sw, kSouthWest);
  WorldPoint previous = sw;
  const std::array<GkPoint, 3> corners{drawn.nw, drawn.ne, drawn.se};
  const std::array<CornerSide, 3> sides{kNorthWest, kNorthEast, kSouthEast};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const WorldPoint p = relative_to(corners[i], centre);
    g.PAINTLINE(previous.x, previous.y, p.x, p.y);
    g.PAINTELLIPSE(p.x, p.y, kCornerRadius, kCornerRadius, 0);
    // Relies on Corner numbering north-west, north-east and south-east as 1, 2 and 3, in the order
    // of both arrays; a change to one of the three orders must be made in all.
    texts(static_cast<Corner>(i + 1), p, sides[i]);
    previous = p;
  }
  g.PAINTLINE(previous.x, previous.y, sw.x, sw.y);
  g.PAINTELLIPSE(sw.x, sw.y, kCornerRadius, kCornerRadius, 0);
}

// Centres the title on the middle of the top edge across and of the west edge up. With sw -6/-5,
// nw -5/5 and ne 7/5 it goes to x = -5 + 12 / 2 = 1 and y = -5 + 10 / 2 = 0.
void paint_sheet_title(graphics::GRAPHICS& g, const Corners& drawn, GkPoint centre, std::string_view nummer,
                       std::string_view name, std::optional<double> scale) {
  const WorldPoint sw = relative_to(drawn.sw, centre);
  const WorldPoint nw = relative_to(drawn.nw, centre);
  const WorldPoint ne = relative_to(drawn.ne, centre);
  shell::NAME(g, nw.x + (ne.x - nw.x) / 2.0, sw.y + (nw.y - sw.y) / 2.0, nummer, name, scale);
}

void paint_current_point(graphics::GRAPHICS& g, std::int32_t strip, GkPoint centre) {
  const WorldPoint p = relative_to(current_point(strip), centre);
  g.PAINTELLIPSE(p.x, p.y, kPointRadius, kPointRadius, 0);
}

// The font, with its angle, must be set before the call, since the text is measured and painted
// with it. For a text 30 long and 4 high at 10/100, the west side gives the foot 12/70, so that
// the upward text ends at the point; the east side gives 8/130, running down to it. With
// start_at_point the foot's y stays 100.
void paint_vertical_text(graphics::GRAPHICS& g, double x, double y, std::string_view text, CornerSide side,
                         bool start_at_point) {
  const double length = g.GETSTRINGWIDTH(text);   // along the reading direction (world y)
  const double height = g.GETSTRINGHEIGHT(text);  // across it (world x)
  // The text is drawn from its lower-left reference: the foot of its first character. Upward
  // text has its foot on the east side of its characters, downward text on the west side.
  const double rx = side.west ? x + height / 2.0 : x - height / 2.0;
  const double direction = side.west ? 1.0 : -1.0;
  const double ry = start_at_point ? y : y - direction * length;
  g.PAINTSTRING(rx, ry, text, graphics::kAnchorLowerLeft);
}

// Without a font name in the profile the face stays empty and SETSTRINGFONT is called with none.
// The angle belongs to the font, so it holds for the texts painted afterwards.
void set_profile_font(graphics::GRAPHICS& g, double width, double height, double angle) {
  std::optional<graphics::GRAPHICS::FontFace> face;
  if (shell::PROFIL.cFontName) face = *shell::PROFIL.cFontName;
  g.SETSTRINGFONT(face, width, height, static_cast<double>(shell::PROFIL.nFontStil), 1.0, angle);
}

std::string packed_digits(double packed) { return core::zahl_text(packed, 6, 0); }

// A text shorter than six characters comes back whole and an empty one stays empty; "1234567"
// gives "123456".
std::string stored_digits(const std::string& text) { return text.substr(0, 6); }

}  // namespace bx::sheetviews
