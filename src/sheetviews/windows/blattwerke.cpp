/*
 * Turns a sheet number into a schematic picture in two steps: series_sheets() finds the related
 * numbers and names, then series_layout() computes rectangles and labels from them without further
 * lookups. prepare() stores the finished layout and draw() merely replays it, so a changed sheet
 * number shows only after the next prepare(). Labels are moved to the half that the smaller sheets
 * leave free.
 */
#include "sheetviews/windows/blattwerke.h"

#include <charconv>

#include "core/grid/map_series.h"
#include "core/lookup/lookups.h"
#include "core/current_position/kartenparameter.h"
#include "graphics/canvas/graphics.h"
#include "platform/text/blanks.h"
#include "shell/title/sheet_title.h"

namespace bx::sheetviews {

namespace {

constexpr double kCell = 1000.0;

// The number in the last four characters of a sheet number; 0 for an empty one.
std::int32_t last_four(const std::string& nummer) {
  // Skips a leading letter, if there is one, by counting from the end. Without leading digits in
  // that part from_chars leaves v at 0, which series_layout() treats as no sheet.
  const std::size_t from = nummer.size() > 4 ? nummer.size() - 4 : 0;
  std::int32_t v = 0;
  std::from_chars(nummer.data() + from, nummer.data() + nummer.size(), v);
  return v;
}

}  // namespace

WorldPoint series_cell(std::int32_t nummer) {
  const std::int32_t row = nummer / 100;
  const std::int32_t column = nummer % 100;
  // Columns are shifted by 6 so that the block starts at its western edge, and rows are flipped
  // because they count from the north. For 5318, (18 + 6) % 8 = 0 gives x = -4000, and 7 - 53 % 8
  // = 2 gives y = -2000.
  return {-4000.0 + kCell * ((column + 6) % 8), -4000.0 + kCell * (7 - row % 8)};
}

SeriesSheets series_sheets(const std::string& nummer) {
  const std::int32_t n = last_four(nummer);
  SeriesSheets s;
  s.tk25 = nummer;
  // Trimmed so that a name of blanks alone counts as empty and the TK25 cell is left out.
  s.name25 = platform::all_trim(core::NAMEAUSNUMMER(nummer));
  s.tk50 = core::TK50(n);
  s.tk100 = core::TK100(n);
  s.tk200 = core::TK200(n);
  s.name50 = core::TKKLEINNAME(s.tk50);
  s.name100 = s.tk100.empty() ? std::string() : core::TKKLEINNAME(s.tk100);
  s.name200 = s.tk200.empty() ? std::string() : core::TKKLEINNAME(s.tk200);
  return s;
}

SeriesLayout series_layout(const SeriesSheets& s) {
  const WorldPoint c25 = series_cell(last_four(s.tk25));
  const std::int32_t k50 = last_four(s.tk50);
  const std::int32_t k100 = last_four(s.tk100);
  const std::int32_t k200 = last_four(s.tk200);
  const WorldPoint c50 = series_cell(k50);
  const WorldPoint c100 = series_cell(k100);

  SeriesLayout l;
  l.rects.push_back({{-4000.0, -4000.0}, {4000.0, 4000.0}});
  // The large captions go into the half across from the TK25 cell: a cell at x = -4000 puts them
  // at 2000.
  const double label_x = c25.x < 0.0 ? 2000.0 : -2000.0;
  if (!s.name25.empty()) {
    l.rects.push_back({c25, {c25.x + kCell, c25.y + kCell}});
    l.labels.push_back({{c25.x + 500.0, c25.y + 500.0}, s.tk25, "", 0.25, 900.0});
    l.labels.push_back({{label_x, c25.y < 0.0 ? -1000.0 : 3000.0}, s.tk25, s.name25, 0.3, 3600.0});
  }
  if (!s.name50.empty() && k50 > 0) {
    // The number of a TK50 or TK100 sheet leads to its south-west cell, so its block grows right
    // and upward from there, by 2 and by 4 cells.
    l.rects.push_back({c50, {c50.x + 2 * kCell, c50.y + 2 * kCell}});
    // The number in the block's row that does not hold the TK25 cell.
    const double y = c25.y < c50.y + kCell ? c50.y + 1500.0 : c50.y + 500.0;
    l.labels.push_back({{c50.x + kCell, y}, s.tk50, "", 0.3, 1800.0});
    l.labels.push_back({{label_x, c25.y < 0.0 ? -3000.0 : 1000.0}, s.tk50, s.name50, 0.3, 3600.0});
  }
  if (!s.name100.empty() && k100 > 0) {
    l.rects.push_back({c100, {c100.x + 4 * kCell, c100.y + 4 * kCell}});
    // The label in the half of the block that does not hold the TK50 block.
    const bool lower = c25.y < c100.y + 2 * kCell || c50.y < c100.y + 2 * kCell;
    l.labels.push_back({{c100.x + 2 * kCell, lower ? c100.y + 3000.0 : c100.y + 1000.0}, s.tk100, s.name100, 0.3,
                        3600.0});
  }
  // The outer square already stands for the TK200 sheet, so only its label is added, in the free
  // upper or lower half. If the TK50 number gave 0, series_cell(0) yields y = 3000 and the TK25
  // cell alone decides.
  if (!s.name200.empty() && k200 > 0)
    l.labels.push_back({{0.0, c25.y < 0.0 || c50.y < 0.0 ? 2000.0 : -2000.0}, s.tk200, s.name200, 0.6, 7200.0});
  return l;
}

std::optional<double> BlattwerkeDrawing::prepare() {
  layout_ = series_layout(series_sheets(core::KARTENPARAMETER.cBlattNummer1));
  return kExtent;
}

void BlattwerkeDrawing::draw(graphics::GRAPHICS& g) {
  g.SETLINECOLOR(colour::kBlack);
  for (const SeriesRect& r : layout_.rects)
    g.PAINTRECTANGLEALIGNED(r.lower_left.x, r.lower_left.y, r.upper_right.x, r.upper_right.y, 0);
  for (const SeriesLabel& l : layout_.labels) shell::NAME(g, l.at.x, l.at.y, l.nummer, l.name, l.scale, l.max_width);
}

}  // namespace bx::sheetviews
