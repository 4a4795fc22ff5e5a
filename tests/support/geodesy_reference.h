#pragma once
// Independent reference computations for the geodesy tests: GeographicLib's exact transverse
// Mercator for Gauß-Krüger and UTM, and PROJ's EPSG operations for DHDN <-> ETRS89 (15948,
// BeTA2007; 1776, Helmert). Geographic values in decimal degrees, longitude first.

#include <memory>

namespace bx::test {

struct XY {
  double x = 0.0;
  double y = 0.0;
};

class GeodesyReference {
 public:
  GeodesyReference();
  ~GeodesyReference();
  GeodesyReference(const GeodesyReference&) = delete;
  GeodesyReference& operator=(const GeodesyReference&) = delete;

  // Gauß-Krüger on Bessel in `strip` (easting with the strip in its millions) and back.
  static XY gk_forward(XY geo, int strip);
  static XY gk_reverse(XY gk);
  // UTM on GRS80 in `zone` (easting with the zone in its millions) and back.
  static XY utm_forward(XY geo, int zone);
  static XY utm_reverse(XY utm);

  // DHDN -> ETRS89 and back with EPSG:15948 (BeTA2007 grid) or EPSG:1776 (Helmert).
  XY beta2007(XY dhdn, bool inverse = false) const;
  XY helmert(XY dhdn, bool inverse = false) const;

  // Distance in metres between two nearby geographic positions.
  static double metres(XY a, XY b);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Decimal degrees of degrees, minutes, seconds.
constexpr double dms(double d, double m, double s) { return d + m / 60 + s / 3600; }

}  // namespace bx::test
