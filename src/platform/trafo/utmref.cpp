/*
 * Both conversions have GeographicLib build a compact MGRS string to 1 m and pass it to one
 * formatter that spaces it out. One projects degrees into the wanted zone first, the other takes a
 * UTM position as it stands. The text is emptied before anything can fail, so a GeographicErr or a
 * string of unexpected length leaves it empty.
 */
#include "platform/trafo/utmref.h"

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>

#include <cmath>
#include <cstring>

namespace bx::platform::trafo {

namespace {

// "32UNB7008650160" (two zone digits, band, square, five and five digits) written with blanks.
bool write_mgrs(const std::string& mgrs, std::string& text) {
  // The fixed offsets below need 3 + 2 + 5 + 5 characters; a polar (UPS) string has no zone
  // digits, is shorter and is refused here.
  if (mgrs.size() != 15) return false;
  char out[18];
  std::memcpy(out, mgrs.data(), 3);
  out[3] = ' ';
  std::memcpy(out + 4, mgrs.data() + 3, 2);
  out[6] = ' ';
  std::memcpy(out + 7, mgrs.data() + 5, 5);
  out[12] = ' ';
  std::memcpy(out + 13, mgrs.data() + 10, 5);
  text.assign(out, sizeof out);
  return true;
}

}  // namespace

bool utmref_text(double lon, double lat, int zone, std::string& text) {
  text.clear();
  try {
    int z = 0;
    bool northp = true;
    double x = 0, y = 0;
    GeographicLib::UTMUPS::Forward(lat, lon, z, northp, x, y, zone);
    std::string mgrs;
    GeographicLib::MGRS::Forward(z, northp, x, y, lat, 5, mgrs);
    return write_mgrs(mgrs, text);
  } catch (const GeographicLib::GeographicErr&) {
    return false;
  }
}

bool utmref_of_utm(int zone, double x, double y, std::string& text) {
  text.clear();
  // Zone 0 means UPS to GeographicLib, so only the 60 UTM zones go on.
  if (zone < 1 || zone > 60 || !std::isfinite(x) || !std::isfinite(y)) return false;
  try {
    std::string mgrs;
    GeographicLib::MGRS::Forward(zone, true, x, y, 5, mgrs);
    return write_mgrs(mgrs, text);
  } catch (const GeographicLib::GeographicErr&) {
    return false;
  }
}

}  // namespace bx::platform::trafo
