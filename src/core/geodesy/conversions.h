#pragma once
// Conversions between Gauß-Krüger (Bessel), geographic coordinates (Bessel, packed notation),
// UTM (ETRS89) and UTMref (ETRS89) through the coordinate transformation library. Gauß-Krüger
// eastings carry the strip number in their millions, UTM eastings the zone number. A conversion
// that fails stores 0.0 into its numeric outputs (the empty text for UTMref) or returns -1.

#include <cstdint>
#include <optional>
#include <string>

namespace bx::core {

// Gauß-Krüger to packed geographic.
void GKTOGEO(double rechts, double hoch, double& lang, double& breit);
// Packed geographic to Gauß-Krüger in `strip` (0: the natural strip).
void GEOTOGK(double lang, double breit, double& rechts, double& hoch, std::uint16_t strip = 0);
// The Gauß-Krüger pair in the strip east (west) of `strip`, by default of the pair's own strip.
void GKMERIOST(double rechts, double hoch, double& rechts_out, double& hoch_out,
               std::optional<int> strip = std::nullopt);
void GKMERIWEST(double rechts, double hoch, double& rechts_out, double& hoch_out,
                std::optional<int> strip = std::nullopt);
// Packed geographic (Bessel) to UTM (ETRS89) in `zone` (0: the natural zone); 0 or -1.
std::int16_t GEOTOUTM(double lang, double breit, double& ost, double& nord, std::uint16_t zone = 0);
// UTM (ETRS89) to packed geographic (Bessel); 0 or -1.
std::int16_t UTMTOGEO(double ost, double nord, double& lang, double& breit);
// Packed geographic (Bessel) to the UTMref text in the natural zone.
void GEOTOMELDE(double lang, double breit, std::string& utmref);
// The UTMref text of a UTM position (ETRS89, the zone in the easting's millions) as GEOTOUTM
// gives it, without converting the point again: the text of GEOTOMELDE of the same point, but
// where a coordinate lies within nanometres of a whole metre, as the two libraries' transverse
// Mercator may then fall on either side of it. The empty text for a failed conversion's zeros.
void utmref_of_utm(double ost, double nord, std::string& utmref);

}  // namespace bx::core
