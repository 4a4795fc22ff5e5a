#include "platform/trafo/utmref.h"

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>

namespace bx::platform::trafo {

bool utmref_text(double lon, double lat, int zone, std::string& text) {
  text.clear();
  try {
    int z = 0;
    bool northp = true;
    double x = 0, y = 0;
    GeographicLib::UTMUPS::Forward(lat, lon, z, northp, x, y, zone);
    std::string mgrs;
    GeographicLib::MGRS::Forward(z, northp, x, y, lat, 5, mgrs);
    // "32UNB7008650160": two zone digits, band, square, five and five digits.
    if (mgrs.size() != 15) return false;
    text.append(mgrs, 0, 3).append(1, ' ').append(mgrs, 3, 2).append(1, ' ');
    text.append(mgrs, 5, 5).append(1, ' ').append(mgrs, 10, 5);
    return true;
  } catch (const GeographicLib::GeographicErr&) {
    return false;
  }
}

}  // namespace bx::platform::trafo
