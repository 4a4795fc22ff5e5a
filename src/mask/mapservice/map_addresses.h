#pragma once
// What the hand-over to the web map services sends: the addresses of Google Maps and OpenTopoMap
// for a point, their terms pages, and the KML file that Google Earth opens. Degrees are written
// with 8 decimals and "." as separator.

#include <string>
#include <string_view>

namespace bx::mask {

// The web addresses of the services, each ending in "/".
inline constexpr std::string_view kGoogleMapsBase = "https://maps.google.de/";
inline constexpr std::string_view kOpenTopoMapBase = "https://opentopomap.org/";
inline constexpr std::string_view kGoogleBase = "https://www.google.de/";
inline constexpr std::string_view kKmlNamespace = "http://earth.google.com/kml/2.0";

// The fixed test point (Kassel) in decimal degrees.
inline constexpr double kTestBreite = 51.3127;
inline constexpr double kTestLaenge = 9.4797;

// The labels of the current position and of the test point.
inline constexpr std::string_view kPositionLabel = "BLATTIX Koordinate";
inline constexpr std::string_view kTestLabel = "HalvornSoft";

std::string grad_text(double degrees);

// Google Maps at the point with its label (blanks written as "+") and zoom.
std::string google_maps_url(double breite, double laenge, std::string_view label, int zoom);
std::string opentopomap_url(double breite, double laenge, int zoom);
std::string opentopomap_terms_url();
std::string google_terms_url();

// The twelve lines of the KML file, each ended by CR LF.
std::string kml_text(double laenge, double breite, std::string_view label);

}  // namespace bx::mask
