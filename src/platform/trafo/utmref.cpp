#include "platform/trafo/utmref.h"

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>

namespace bx::platform::trafo {

std::string utmref_text(double lon, double lat, int zone) {
  try {
    int z = 0;
    bool northp = true;
    double x = 0, y = 0;
    GeographicLib::UTMUPS::Forward(lat, lon, z, northp, x, y, zone);
    std::string mgrs;
    GeographicLib::MGRS::Forward(z, northp, x, y, lat, 5, mgrs);
    // "32UNB7008650160": two zone digits, band, square, five and five digits.
    if (mgrs.size() != 15) return {};
    return mgrs.substr(0, 3) + ' ' + mgrs.substr(3, 2) + ' ' + mgrs.substr(5, 5) + ' ' +
           mgrs.substr(10, 5);
  } catch (const GeographicLib::GeographicErr&) {
    return {};
  }
}

}  // namespace bx::platform::trafo
