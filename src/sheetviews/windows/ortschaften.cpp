/*
 * Maps the places on and just around the current sheet and lets a click choose one of them.
 * prepare() loads the places, stores them relative to the sheet's centre and gives them colours;
 * draw() paints first all circles, then the labels that find free room. A click takes the opposite
 * way, from the canvas back to absolute coordinates and a register search, and on a hit rewrites
 * the shared current position. Both directions depend on the centre that prepare() stored.
 */
#include "sheetviews/windows/ortschaften.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/geodesy/conversions.h"
#include "core/lookup/lookups.h"
#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "graphics/canvas/graphics.h"
#include "platform/sys/numbers.h"
#include "platform/text/blanks.h"

namespace bx::sheetviews {

namespace {

constexpr double kRed = 12.0;
constexpr int kTypeColour01 = 4;
constexpr int kTypeColour2 = 16;

// The colours of the place parts, one per municipality in turn.
constexpr std::array<int, 10> kCycle = {124, 125, 374, 320, 309, 233, 82, 384, 379, 210};

// Whole metres of the label placement: rounded half away from zero.
double metres(double v) { return std::round(v); }

// Sets pen and text colour when they differ from the last ones set. A local of one drawing.
class ColourPen {
 public:
  explicit ColourPen(graphics::GRAPHICS& g) : g_(g) {}
  ColourPen(const ColourPen&) = delete;
  ColourPen& operator=(const ColourPen&) = delete;
  void use(int colour) {
    // The initial -1 is no colour in use here, so the first call always reaches the canvas.
    if (colour == last_) return;
    last_ = colour;
    g_.SETLINECOLOR(static_cast<double>(colour));
    g_.SETSTRINGCOLOR(static_cast<double>(colour));
  }

 private:
  graphics::GRAPHICS& g_;  // the canvas of the drawing that made the pen and outlives it
  int last_ = -1;
};

}  // namespace

bool boxes_overlap(const LabelBox& a, const LabelBox& b) {
  const double ha = a.upper - a.bottom, hb = b.upper - b.bottom;
  const double wa = a.right - a.left, wb = b.right - b.left;
  // Two boxes overlap when their combined reach is less than the sum of their sizes, in height and
  // in width. Heights 0 to 10 and 9 to 19 reach 19, less than 20, and overlap; 0 to 10 and 10 to
  // 20 reach exactly 20 and merely touch, which is allowed.
  return std::max(a.upper - b.bottom, b.upper - a.bottom) < ha + hb &&
         std::max(a.right - b.left, b.right - a.left) < wa + wb;
}

core::GeoTextBox sheet_search_box(double lang, double breit) {
  // The steps are packed minutes and seconds: the box spans the sheet's 10 by 6 minutes from its
  // south-west corner, widened by 10 seconds in longitude and 6 seconds in latitude on each side.
  return {core::packed_text(graad(lang, -10.0)), core::packed_text(graad(lang, 1010.0)),
          core::packed_text(graad(breit, -6.0)), core::packed_text(graad(breit, 606.0))};
}

// On entry colour holds the place type, on return the colour number, so a list must pass through
// here only once.
void colour_places(std::vector<PlacePoint>& places) {
  // Sorts by type, then by municipality. The factor leaves room for eight digits of municipality
  // number, so the two parts of the key cannot mix. The current place has 0 for both and comes
  // first, which also gives its label the first choice of room.
  const auto key = [](const PlacePoint& p) { return static_cast<long long>(p.colour) * 100000000LL + p.gemeinde; };
  std::stable_sort(places.begin(), places.end(), [&](const PlacePoint& a, const PlacePoint& b) { return key(a) < key(b); });
  std::size_t cycle = kCycle.size() - 1;  // starts at 210: the first municipality gets 124
  // Zero never reaches the comparison below, because such places are coloured red beforehand; the
  // first municipality therefore always advances the cycle.
  long long remembered = 0;
  for (PlacePoint& p : places) {
    const int type = p.colour;
    if (p.gemeinde == 0) {
      p.colour = static_cast<int>(kRed);
    } else if (type <= 1) {
      p.colour = kTypeColour01;
    } else if (type == 2) {
      p.colour = kTypeColour2;
    } else if (type >= 5) {
      // Sorting has put a municipality's parts of one type side by side, so the colour moves on
      // only when the number changes: parts of A, A, B get 124, 124, 125, and an eleventh
      // municipality starts again at 124.
      if (p.gemeinde != remembered) {
        remembered = p.gemeinde;
        cycle = (cycle + 1) % kCycle.size();
      }
      p.colour = kCycle[cycle];
    }
  }
}

std::vector<int> label_offsets() {
  std::vector<int> offsets;
  // Yields 280, -280, 430, -430 and so on up to 1480 and -1480: nearest first, and above the place
  // before below it.
  for (int d = 280; d <= 1600; d += 150) {
    offsets.push_back(d);
    offsets.push_back(-d);
  }
  return offsets;
}

std::optional<double> OrtschaftenDrawing::prepare() {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  const Corners natural = current_sheet_corners();
  const GroupFrame frame = group_frame(natural);
  strip_ = frame.strip;
  drawn_ = into_strip(natural, strip_);
  _FMITTERECHTS = frame.view.centre.rechts;
  _FMITTEHOCH = frame.view.centre.hoch;
  extent_ = frame.view.extent * 1.1;

  places_.clear();
  for (const core::PlaceRecord& r : core::places_in_box(sheet_search_box(k.fEckGeoLangGr1, k.fEckGeoBreitGr1))) {
    // All places are brought into the sheet's drawing strip; otherwise those beyond a strip
    // boundary would land far from the outline.
    const GkPoint at = into_strip(geo_to_gk(platform::text_value(r.laenge), platform::text_value(r.breite)), strip_);
    const bool current = r.ort == platform::r_trim_view(k.cOrtsName);
    places_.push_back({r.ort, at.rechts - _FMITTERECHTS, at.hoch - _FMITTEHOCH,
                       current ? 0 : static_cast<int>(r.typ),
                       current ? 0LL : static_cast<long long>(platform::text_value(r.ags))});
  }
  colour_places(places_);
  return extent_;
}

void OrtschaftenDrawing::draw(graphics::GRAPHICS& g) {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  const GkPoint mid = centre();
  g.SETLINECOLOR(colour::kBlue);
  g.SETLINEWIDTH(2);
  paint_outline(g, drawn_, mid);
  g.SETSTRINGCOLOR(colour::kBlue);
  paint_sheet_title(g, drawn_, mid, k.cBlattNummer1, k.cBlattName1);

  g.SETLINECOLOR(kRed);
  const WorldPoint p = relative_to(current_point(strip_), mid);
  g.PAINTELLIPSE(p.x, p.y, kPointRadius, kPointRadius, 0);

  g.SETSTRINGCOLOR(colour::kBlack);
  // Has to precede draw_places(), as the label widths and heights are measured on the canvas with
  // this font.
  set_profile_font(g, 200.0, 300.0);
  g.SETLINEWIDTH(1);
  draw_places(g);
}

void OrtschaftenDrawing::draw_places(graphics::GRAPHICS& g) {
  std::vector<LabelBox> kept;
  // Enough for one circle and at most one label for each place.
  kept.reserve(places_.size() * 2);
  ColourPen pen(g);
  for (const PlacePoint& p : places_) {
    pen.use(p.colour);
    g.PAINTELLIPSE(p.x, p.y, kPlaceRadius, kPlaceRadius, 0);
    g.PAINTSTRING(p.x, p.y, p.name.substr(0, 1), graphics::kAnchorCentre);
    kept.push_back({p.x - kPlaceRadius, p.y - kPlaceRadius, p.x + kPlaceRadius, p.y + kPlaceRadius});
  }
  // Runs after the loop so that the boxes of all circles are known and no label is put over a
  // circle drawn later.
  draw_labels(g, kept);
}

void OrtschaftenDrawing::draw_labels(graphics::GRAPHICS& g, std::vector<LabelBox>& kept) {
  labels_.clear();
  ColourPen pen(g);
  // Half the text height, used to get from a label's edge to its centre.
  const double hh = metres(g.GETSTRINGHEIGHT("A") / 2.0);
  const double e = metres(extent_);
  const double half = extent_ / 2.0;
  const std::vector<int> offsets = label_offsets();
  for (const PlacePoint& p : places_) {
    pen.use(p.colour);
    const double w = metres(g.GETSTRINGWIDTH(p.name));
    double cx = metres(p.x);
    const double y = metres(p.y);
    double left = cx - std::floor(w / 2.0) - kLabelMargin;
    double right = cx + std::floor(w / 2.0) + kLabelMargin;
    // Moves the label into the view, unless it is wider than the view.
    if (right - left <= e) {
      // The bound on the shifts ends the loop even for a label that would swing back and forth
      // between the two edges because its free play is smaller than one step.
      for (int i = 0; i < kMaxShifts; ++i) {
        const double step = left < -half ? kShift : right > half ? -kShift : 0.0;
        if (step == 0.0) break;
        cx += step;
        left += step;
        right += step;
      }
    }
    for (const int d : offsets) {
      // The offset d is the gap between the place and the near edge of its label. With y = 0, d =
      // 280 and hh = 150 the box reaches from 280 to 580 and the centre is 430; d = -280 mirrors
      // this to -580, -280 and -430.
      const double cy = d > 0 ? y + d + hh : y + d - hh;
      // Tries the next offset instead of giving up, since the other side of the place may still
      // lie inside the view.
      if (cy > half - kLabelMargin || cy < -half + kLabelMargin) continue;
      const LabelBox box = d > 0 ? LabelBox{left, y + d, right, y + d + 2.0 * hh}
                                 : LabelBox{left, y + d - 2.0 * hh, right, y + d};
      // A place whose offsets all collide or leave the view gets no label; its circle with the
      // initial remains.
      if (std::any_of(kept.rbegin(), kept.rend(), [&](const LabelBox& k) { return boxes_overlap(box, k); })) continue;
      kept.push_back(box);
      labels_.push_back({p.name, box});
      g.PAINTSTRING(cx, cy, p.name, graphics::kAnchorCentre);
      break;
    }
  }
}

bool OrtschaftenDrawing::click(graphics::GRAPHICS& g, int x, int y) {
  // World coordinates are relative to the sheet's centre, so the centre is added to get the
  // absolute point in the drawing strip.
  return compute_at(g.GETWORLDCOORDX(x) + _FMITTERECHTS, g.GETWORLDCOORDY(y) + _FMITTEHOCH);
}

bool OrtschaftenDrawing::compute_at(double rechts, double hoch) {
  double lang = 0.0, breit = 0.0;
  core::GKTOGEO(rechts, hoch, lang, breit);
  // Overwrites rechts and hoch with the values that belong to the geographic position, so that the
  // search square is built from them and not from the drawing strip's coordinates.
  core::GEOTOGK(lang, breit, rechts, hoch);
  core::GeoTextBox box;
  double west = 0.0, south = 0.0, east = 0.0, north = 0.0;
  // The square around the point reaches as far as a drawn circle's radius, so a click inside a
  // circle covers the place at its middle.
  core::GKTOGEO(rechts - kPlaceRadius, hoch - kPlaceRadius, west, south);
  core::GKTOGEO(rechts + kPlaceRadius, hoch + kPlaceRadius, east, north);
  box = {core::packed_text(west), core::packed_text(east), core::packed_text(south), core::packed_text(north)};
  const std::optional<core::PlaceRecord> hit = core::first_place_in_box(box);
  // The position is calculated before the names are written: on a miss or a failed calculation
  // this method leaves the place fields below as they were.
  if (!hit || !core::BERECHNEN("GEOLANGGR", hit->laenge, hit->breite)) return false;
  core::Kartenparameter& k = core::KARTENPARAMETER;
  k.cOrtsId = hit->ags;
  k.cOrtsName = hit->ort;
  // The leading digits of the place number name the larger units: for 05315000 the district is
  // 05315, the administrative region 053 and the state 05.
  k.cKreis = core::KREISAUSID(k.cOrtsId.substr(0, 5));
  k.cRegBez = core::REGBEZAUSID(k.cOrtsId.substr(0, 3));
  k.cBundesland = core::LANDAUSID(k.cOrtsId.substr(0, 2));
  return true;
}

}  // namespace bx::sheetviews
