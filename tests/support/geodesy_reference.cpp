/*
 * Computes reference coordinates with GeographicLib and PROJ. The projections are static and share
 * two projection objects made at first use, while the datum operations need an instance, whose
 * Impl owns a PROJ context and both operations. In an XY, x is the longitude or easting and y the
 * latitude or northing; the order is swapped only where GeographicLib wants latitude first.
 */
#include "support/geodesy_reference.h"

#include <GeographicLib/TransverseMercatorExact.hpp>
#include <proj.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "platform/trafo/proj_handle.h"

namespace bx::test {

namespace {

constexpr double kBesselA = 6377397.155;
constexpr double kBesselF = 1 / 299.1528128;
constexpr double kGrs80A = 6378137.0;
constexpr double kGrs80F = 1 / 298.257222101;

const GeographicLib::TransverseMercatorExact& bessel_gk() {
  static const GeographicLib::TransverseMercatorExact tm(kBesselA, kBesselF, 1.0);
  return tm;
}
const GeographicLib::TransverseMercatorExact& grs80_utm() {
  static const GeographicLib::TransverseMercatorExact tm(kGrs80A, kGrs80F, 0.9996);
  return tm;
}

XY forward(const GeographicLib::TransverseMercatorExact& tm, double lon0, int millions, XY geo) {
  double x = 0, y = 0;
  tm.Forward(lon0, geo.y, geo.x, x, y);
  // The strip or zone goes in front of the false easting of 500000: a point on the central
  // meridian of strip 4 gets x = 4500000.
  return {x + millions * 1e6 + 500000, y};
}

XY reverse(const GeographicLib::TransverseMercatorExact& tm, double lon0, int millions, XY p) {
  double lat = 0, lon = 0;
  tm.Reverse(lon0, p.x - millions * 1e6 - 500000, p.y, lat, lon);
  return {lon, lat};
}

}  // namespace

struct GeodesyReference::Impl {
  // Declared first so that it is destroyed last: both operations belong to this context.
  platform::trafo::ProjContextPtr ctx{proj_context_create()};
  platform::trafo::ProjPtr beta;
  platform::trafo::ProjPtr helmert;

  platform::trafo::ProjPtr operation(const char* code) {
    const platform::trafo::ProjPtr op(proj_create(ctx.get(), code));
    if (!op) throw std::runtime_error(std::string("PROJ cannot create ") + code);
    // Normalising puts longitude first, as XY has it, whatever the axis order of the EPSG
    // definition. The result is a new object, so op can be released on return.
    return platform::trafo::ProjPtr(proj_normalize_for_visualization(ctx.get(), op.get()));
  }
  Impl() {
    proj_log_level(ctx.get(), PJ_LOG_NONE);
    beta = operation("urn:ogc:def:coordinateOperation:EPSG::15948");
    helmert = operation("urn:ogc:def:coordinateOperation:EPSG::1776");
  }

  static XY run(PJ* op, XY p, bool inverse) {
    const PJ_COORD out = proj_trans(op, inverse ? PJ_INV : PJ_FWD, proj_coord(p.x, p.y, 0, 0));
    // PROJ marks a failed transformation with infinite coordinates.
    if (!std::isfinite(out.xy.x)) throw std::runtime_error("reference operation failed");
    return {out.xy.x, out.xy.y};
  }
};

GeodesyReference::GeodesyReference() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
GeodesyReference::~GeodesyReference() = default;

XY GeodesyReference::gk_forward(XY geo, int strip) { return forward(bessel_gk(), 3.0 * strip, strip, geo); }

XY GeodesyReference::gk_reverse(XY gk) {
  // 4500000 gives floor(4.5) = 4 and so the meridian 12. This holds while the point is less than
  // 500 km from its meridian.
  const int strip = static_cast<int>(std::floor(gk.x / 1e6));
  return reverse(bessel_gk(), 3.0 * strip, strip, gk);
}

XY GeodesyReference::utm_forward(XY geo, int zone) {
  // Zone 32 has its central meridian at 6 * 32 - 183 = 9 degrees.
  return forward(grs80_utm(), 6.0 * zone - 183, zone, geo);
}

XY GeodesyReference::utm_reverse(XY utm) {
  const int zone = static_cast<int>(std::floor(utm.x / 1e6));
  return reverse(grs80_utm(), 6.0 * zone - 183, zone, utm);
}

XY GeodesyReference::beta2007(XY dhdn, bool inverse) const { return Impl::run(impl_->beta.get(), dhdn, inverse); }
XY GeodesyReference::helmert(XY dhdn, bool inverse) const { return Impl::run(impl_->helmert.get(), dhdn, inverse); }

double GeodesyReference::metres(XY a, XY b) {
  // About 111195 m on a sphere. Longitude shrinks with the cosine of a's latitude, to half at 60
  // degrees; this flat reckoning suits short distances only.
  constexpr double kMetresPerDegree = 6371000.0 * std::numbers::pi / 180;
  const double dy = (a.y - b.y) * kMetresPerDegree;
  const double dx = (a.x - b.x) * kMetresPerDegree * std::cos(a.y * std::numbers::pi / 180);
  return std::hypot(dx, dy);
}

}  // namespace bx::test
