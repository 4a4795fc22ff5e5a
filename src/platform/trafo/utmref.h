#pragma once
// The UTMref (MGRS) text of a position, from GeographicLib.

#include <string>

namespace bx::platform::trafo {

// Writes into `text` the UTMref of an ETRS89 position (decimal degrees) in UTM zone `zone`: zone
// and band, blank, 100-km square, blank, 5-digit easting, blank, 5-digit northing, to 1 m and
// truncated, leading zeros kept ("32U NB 70086 50160"). The text's buffer is reused. False, with
// the empty text, when the position has no UTMref in that zone.
bool utmref_text(double lon, double lat, int zone, std::string& text);

// The same text of a northern-hemisphere UTM position that is known already: (x, y) in `zone`, x
// the easting within the zone (500 km at the central meridian). GeographicLib works out the
// latitude band from the position, converting it only near a band's edge.
bool utmref_of_utm(int zone, double x, double y, std::string& text);

}  // namespace bx::platform::trafo
