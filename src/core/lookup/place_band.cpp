#include "core/lookup/place_band.h"

#include <utility>

#include "core/current_position/number_text.h"
#include "core/register/globals.h"
#include "core/register/query.h"
#include "platform/text/blanks.h"

namespace bx::core {

namespace {

// Walks the places of the box's latitude band in index order and hands each one inside the box
// to `take`, until `take` answers false. The server's previous order is set back afterwards.
template <typename Take>
void scan_band(const GeoTextBox& box, Take take) {
  if (!oDbLokal) return;
  DBLOKAL& s = *oDbLokal;
  const OrderScope scope(s, DBLOKAL::Order::Breite);
  s.SEEK(box.south, true);
  for (; !s.eof(); s.skip()) {
    const std::string breite = s.BREITE();
    if (breite > box.north) break;
    const std::string laenge = s.LAENGE();
    if (laenge < box.west || laenge > box.east) continue;
    if (!take(PlaceRecord{platform::r_trim(s.ORT()), s.AGS(), laenge, breite, s.TYP()})) break;
  }
}

}  // namespace

std::vector<PlaceRecord> places_in_box(const GeoTextBox& box) {
  std::vector<PlaceRecord> places;
  scan_band(box, [&](PlaceRecord p) {
    places.push_back(std::move(p));
    return true;
  });
  return places;
}

std::optional<PlaceRecord> first_place_in_box(const GeoTextBox& box) {
  std::optional<PlaceRecord> first;
  scan_band(box, [&](PlaceRecord p) {
    first = std::move(p);
    return false;
  });
  return first;
}

std::string packed_text(double packed) { return zahl_text(packed, 8, 1); }

}  // namespace bx::core
