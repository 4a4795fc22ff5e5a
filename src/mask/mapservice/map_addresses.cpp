/*
 * Builds the addresses and the KML text as plain strings and opens nothing itself. The coordinates
 * go through grad_text, so they have the same form everywhere. The parameter order differs: the
 * address functions take latitude first, kml_text takes longitude first.
 */
#include "mask/mapservice/map_addresses.h"

#include <cstdio>

namespace bx::mask {

std::string grad_text(double degrees) {
  char buffer[64];
  // 51.3127 becomes "51.31270000"; the fixed notation also keeps exponents out of the addresses.
  std::snprintf(buffer, sizeof buffer, "%.8f", degrees);
  return buffer;
}

std::string google_maps_url(double breite, double laenge, std::string_view label, int zoom) {
  std::string plus_label(label);
  for (char& c : plus_label)
    if (c == ' ') c = '+';
  const std::string ll = grad_text(breite) + "," + grad_text(laenge);
  // For 51.3127, 9.4797 and the label "BLATTIX Koordinate" the query is
  // "51.31270000,9.47970000+(BLATTIX+Koordinate)"; ll repeats the point without the label.
  return std::string(kGoogleMapsBase) + "?q=" + ll + "+(" + plus_label + ")&ll=" + ll + "&z=" + std::to_string(zoom) +
         "&output=html&iwloc=N";
}

std::string opentopomap_url(double breite, double laenge, int zoom) {
  return std::string(kOpenTopoMapBase) + "marker#" + grad_text(breite) + "|" + grad_text(laenge) + "|" +
         std::to_string(zoom);
}

std::string opentopomap_terms_url() { return std::string(kOpenTopoMapBase) + "about#verwendung"; }

std::string google_terms_url() { return std::string(kGoogleBase) + "intl/de_DE/help/terms_maps.html"; }

std::string kml_text(double laenge, double breite, std::string_view label) {
  std::string text;
  const auto line = [&text](std::string_view s) {
    text += s;
    text += "\r\n";
  };
  line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  line("<kml xmlns=\"" + std::string(kKmlNamespace) + "\">");
  line(" <Folder>");
  line("  <name>blattix.kml</name>");
  line("  <Placemark>");
  line("   <name>" + std::string(label) + "</name>");
  line("   <Point>");
  // KML wants longitude, latitude, height, so the first two stand the other way round than in the
  // map addresses.
  line("    <coordinates>" + grad_text(laenge) + "," + grad_text(breite) + ",0.0</coordinates>");
  line("   </Point>");
  line("  </Placemark>");
  line(" </Folder>");
  line("</kml>");
  return text;
}

}  // namespace bx::mask
