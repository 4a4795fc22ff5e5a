// The pie chart.

#include "charts/chart/pie_chart.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "charts/chart/chart_canvas.h"
#include "graphics/kit/kit.h"

namespace bx::charts {

using graphics::GRAPHICS;

namespace {

// One mode holds for the whole pie, chosen by the first label that contains a placeholder.
enum class LabelMode { None, Percent, Value };

// The sum serves as a divisor, so an empty list, a zero sum and a sum that is not finite all give
// no total.
std::optional<double> total_of(const std::vector<double>& values) {
  double s = 0.0;
  for (double v : values) s += v;
  if (values.empty() || s == 0.0 || !std::isfinite(s)) return std::nullopt;
  return s;
}

// Only the original text is scanned, never the inserted one. The replacement may therefore contain
// the placeholder itself, as "25%" does when it replaces '%'.
std::string replace_all(std::string text, char placeholder, const std::string& by) {
  std::string out;
  for (char c : text) {
    if (c == placeholder) out += by;
    else out += c;
  }
  return out;
}

// A value as text: whole numbers without decimals, others with up to four, trailing zeros left out.
std::string value_text(double v) {
  // Large enough for the longest double in fixed notation, which has 309 digits before the point.
  char buf[400];
  if (v == std::round(v)) {
    // Negative zero compares equal to 0.0 and is replaced, so that it does not print as "-0".
    std::snprintf(buf, sizeof buf, "%.0f", v == 0.0 ? 0.0 : v);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point goes only after the zeros: 2.5 gives "2.5000" and then "2.5", while 0.00001 gives
  // "0.0000", then "0." and finally "0".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

// Each slice starts where the one before it ended, in whole degrees. Seven equal values give six
// slices of 51 degrees and a last one from 306 to 360, which is 54 wide. Without a usable total
// the list is empty.
std::vector<std::pair<double, double>> pie_angles(const std::vector<double>& values) {
  const auto total = total_of(values);
  if (!total) return {};
  std::vector<std::pair<double, double>> angles;
  double start = 0.0;
  // The last slice closes the circle, whatever the rounding of the others left.
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    const double end = start + std::round(values[i] / *total * 360.0);
    angles.emplace_back(start, end);
    start = end;
  }
  angles.emplace_back(start, 360.0);
  return angles;
}

// Rounded like the angles, with the last entry taking the remainder so that the sum is 100: three
// equal values give 33, 33 and 34.
std::vector<double> pie_percentages(const std::vector<double>& values) {
  const auto total = total_of(values);
  if (!total) return {};
  std::vector<double> out;
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    out.push_back(std::round(values[i] / *total * 100.0));
    sum += out.back();
  }
  out.push_back(100.0 - sum);
  return out;
}

GRAPHICS& PAINTCHARTPIE(GRAPHICS& g, double nX, double nY, double nRadius, PieRows& aData,
                        NumberArg nOutline, const std::optional<ColourArg>& uLabelColour) {
  const std::optional<double>& outline = nOutline.value();
  // Only a number from 0 to 1 whose whole value is 1 keeps the canvas's line colour for the
  // outlines. In all other cases, an absent argument included, each slice is outlined in its own
  // fill colour.
  const bool own_outline_colour = !(outline && *outline >= 0.0 && *outline <= 1.0 && graphics::whole(*outline) == 1);
  SavedCanvas saved(g, SavedCanvas::kText | SavedCanvas::kLine | SavedCanvas::kFill | SavedCanvas::kFont);

  LabelMode mode = LabelMode::None;
  std::vector<double> values;
  // The rows are completed before any slice changes the fill colour, so a missing colour becomes
  // the caller's. This happens even when the values allow no pie.
  for (PieRow& row : aData) {
    if (!row.label) row.label = std::string();
    if (!row.colour) row.colour = GRAPHICS::CHANGERGB2COLOR(g._NFILLCOLOR);
    if (!row.pulled) row.pulled = false;
    if (mode == LabelMode::None) {
      // The percent sign is looked for first, so a label "% of #" selects percentages and its '#'
      // stays as text.
      if (row.label->find('%') != std::string::npos) mode = LabelMode::Percent;
      else if (row.label->find('#') != std::string::npos) mode = LabelMode::Value;
    }
    values.push_back(row.value);
  }
  const auto angles = pie_angles(values);
  if (angles.empty()) return g;
  const std::vector<double> percentages = mode == LabelMode::Percent ? pie_percentages(values) : std::vector<double>{};

  const double R = nRadius;
  const double W = g._ODIM.width(), H = g._ODIM.height();
  constexpr double kDegree = std::numbers::pi / 180.0;
  for (std::size_t i = 0; i < aData.size(); ++i) {
    const PieRow& row = aData[i];
    const auto [s, e] = angles[i];
    // A slice rounded to zero degrees is left out together with its label: 1 of 1000 is 0.36
    // degrees, which rounds to 0.
    if (s >= e) continue;
    set_fill_colour(g, *row.colour);
    if (own_outline_colour) set_line_colour(g, *row.colour);
    const std::string& label = *row.label;
    double X = 0.0;
    if (*row.pulled || !label.empty()) {
      // The middle angle of the slice is adjusted by the canvas's proportions; with W equal to H
      // the two factors cancel. X is used for the pulled offset and the label position, so it is
      // computed only when one of them is needed.
      const double a = (s + e) / 2.0 * kDegree;
      X = graphics::GATAN2(H * std::sin(a), W * std::cos(a));
    }
    double cx = nX, cy = nY;
    // The label position below starts from the moved centre, so a label travels with its pulled
    // slice.
    if (*row.pulled) cx += R / 5.0 * std::sin(X), cy += R / 5.0 * std::cos(X);
    g.PAINTELLIPSESECTOR(cx, cy, R, R, s, e, 1, graphics::kAnchorCentre);
    if (label.empty()) continue;

    const bool lone = (mode == LabelMode::Percent && label == "%") || (mode == LabelMode::Value && label == "#");
    // A label that is just the placeholder is centred at 0.8 of the radius; longer ones are
    // anchored near the rim, at about 0.95.
    const double d = lone ? 1.25 : 1.05;
    const double lx = cx + R / d * std::sin(X), ly = cy + R / d * std::cos(X);
    double rho = (s + e) / 2.0 - 90.0;
    if (rho < 0.0) rho += 360.0;
    int anchor = graphics::kAnchorMiddleRight;
    if (lone) {
      anchor = graphics::kAnchorCentre;
      rho = 0.0;
    } else if (rho > 90.0 && rho < 270.0) {
      // Labels on the left half are turned by half a circle so that they do not stand upside down,
      // and their anchor changes sides to keep the text inside the rim. A slice centred at 270
      // degrees has rho = 180, which becomes 0.
      rho = std::fmod(rho + 180.0, 360.0);
      anchor = graphics::kAnchorMiddleLeft;
    }
    std::string text = label;
    if (mode == LabelMode::Percent) text = replace_all(text, '%', value_text(percentages[i]) + "%");
    else if (mode == LabelMode::Value) text = replace_all(text, '#', value_text(row.value));

    // Without a label colour the text inverts the current fill colour, so this relies on the
    // slice's fill having been set above.
    if (uLabelColour) g._NTEXTCOLOR = GRAPHICS::colour_to_rgb(*uLabelColour);
    else g._NTEXTCOLOR = GRAPHICS::CHANGERGB2INVERT(g._NFILLCOLOR);
    // The character cell follows the radius, so the labels scale with the pie.
    g.SETSTRINGFONT(GRAPHICS::FontFace(32.0), R / 20.0, R / 20.0 * 1.5, 0.0, 1.0, -rho);
    g.PAINTSTRING(lx, ly, text, anchor);
  }
  return g;
}

}  // namespace bx::charts
