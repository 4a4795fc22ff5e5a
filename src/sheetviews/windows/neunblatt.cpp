/*
 * Collects the current sheet and its registered neighbours by simple arithmetic on the sheet
 * number, then leaves framing and drawing to the group base class. prepare() rebuilds the list
 * from the current position each time, and the base class calls back for each outline.
 */
#include "sheetviews/windows/neunblatt.h"

#include <charconv>
#include <cstdint>

#include "core/lookup/lookups.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "graphics/canvas/graphics.h"

namespace bx::sheetviews {

namespace {

// A neighbour: the offset of its number (rows count from the north, columns from the west) and
// the packed steps from the current sheet's south-west corner to its own.
struct Neighbour {
  std::int32_t offset;
  double breit;
  double lang;
};
// A number is row times 100 plus column, so for 5318 the offset -101 means 5217, one row north and
// one column west. The steps beside it must describe the same move, and the order here is the
// order of the finished list.
constexpr Neighbour kNeighbours[8] = {
    {-101, kSheetHeight, -kSheetWidth}, {-100, kSheetHeight, 0.0}, {-99, kSheetHeight, kSheetWidth},
    {-1, 0.0, -kSheetWidth},            {1, 0.0, kSheetWidth},     {99, -kSheetHeight, -kSheetWidth},
    {100, -kSheetHeight, 0.0},          {101, -kSheetHeight, kSheetWidth},
};

std::int32_t number_value(const std::string& text) {
  // Stays 0 when the text does not start with a number; the neighbours with negative offsets then
  // drop out below.
  std::int32_t v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

}  // namespace

std::optional<double> NeunblattDrawing::prepare() {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  sheets_.clear();
  sheets_.push_back({k.cBlattNummer1, k.cBlattName1, k.fEckGeoLangGr1, k.fEckGeoBreitGr1,
                     sheet_corners(k.fEckGeoLangGr1, k.fEckGeoBreitGr1)});
  const std::int32_t current = number_value(k.cBlattNummer1);
  for (const Neighbour& n : kNeighbours) {
    const std::int32_t value = current + n.offset;
    if (value < 0) continue;
    const std::string nummer = core::zahl_text(value, 4, 0);
    std::string name = core::NAMEAUSNUMMER(nummer);
    // An empty name means that the register has no such sheet, so the block keeps a gap there.
    if (name.empty()) continue;
    const double lang = graad(k.fEckGeoLangGr1, n.lang);
    const double breit = graad(k.fEckGeoBreitGr1, n.breit);
    sheets_.push_back({nummer, std::move(name), lang, breit, sheet_corners(lang, breit)});
  }
  return frame_sheets();
}

void NeunblattDrawing::draw_outline(graphics::GRAPHICS& g, const NeighbourSheet& /*s*/, const Corners& drawn,
                                    GkPoint centre) {
  paint_outline(g, drawn, centre);
}

}  // namespace bx::sheetviews
