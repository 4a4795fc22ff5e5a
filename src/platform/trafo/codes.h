#pragma once
// System and datum codes of the coordinate transformation library.

#include <cstdint>

namespace bx::platform {

inline constexpr std::uint16_t KS_GEOGRAD = 1;        // geographic, packed ddmmss.s; x longitude
inline constexpr std::uint16_t KS_GAUSSKRUEGER = 2;   // Gauß-Krüger, strip number in the millions
inline constexpr std::uint16_t KS_UTM = 3;            // UTM, zone number in the millions
inline constexpr std::uint16_t KS_GEODEZ = 6;         // geographic, decimal degrees; x longitude
inline constexpr std::uint16_t KS_UTMREF = 51;        // UTMref text, output only

inline constexpr std::uint16_t BZ_ETRS89 = 4;
inline constexpr std::uint16_t BZ_KARTENDIENST = 10;  // web map services: WGS84, taken as ETRS89
inline constexpr std::uint16_t BZ_BESSEL = 17;        // DHDN on the Bessel ellipsoid

// Strip argument: 0 asks for the natural strip (zone); strip 0 itself is asked for, and
// reported in the millions of a Gauß-Krüger easting, as 120.
inline constexpr std::uint16_t kStripZero = 120;

}  // namespace bx::platform
