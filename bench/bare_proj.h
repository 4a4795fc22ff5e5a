#pragma once
// The bare PROJ pipelines that the geodesy benchmarks measure the program's conversions against,
// written out here independently of the library's own, for strip 3 and zone 32.

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <proj.h>

#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

#include "platform/trafo/proj_handle.h"

namespace bench {

using bx::platform::trafo::ProjContextPtr;
using bx::platform::trafo::ProjPtr;

constexpr double kRad = std::numbers::pi / 180.0;

struct Bare {
  ProjContextPtr ctx{proj_context_create()};
  ProjPtr gk_to_geo, geo_to_gk, gk3_to_gk4, geo_to_utm, geo_to_utm33, utm_to_geo, dhdn_to_etrs;

  ProjPtr make(const std::string& def) {
    ProjPtr pj(proj_create(ctx.get(), def.c_str()));
    if (!pj) {
      std::fprintf(stderr, "PROJ cannot create %s\n", def.c_str());
      std::exit(1);
    }
    return pj;
  }
  Bare() {
    const std::string gk3 = "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel";
    const std::string gk4 = "+proj=tmerc +lat_0=0 +lon_0=12 +k=1 +x_0=4500000 +y_0=0 +ellps=bessel";
    const std::string utm32 = "+proj=utm +zone=32 +ellps=GRS80";
    const std::string grid = "+proj=hgridshift +grids=BETA2007.gsb";
    gk_to_geo = make("+proj=pipeline +step +inv " + gk3);
    geo_to_gk = make("+proj=pipeline +step " + gk3);
    gk3_to_gk4 = make("+proj=pipeline +step +inv " + gk3 + " +step " + gk4);
    geo_to_utm = make("+proj=pipeline +step " + grid + " +step " + utm32);
    geo_to_utm33 = make("+proj=pipeline +step " + grid + " +step +proj=utm +zone=33 +ellps=GRS80");
    utm_to_geo = make("+proj=pipeline +step +inv " + utm32 + " +step +inv " + grid);
    dhdn_to_etrs = make("+proj=pipeline +step " + grid);
  }
};

inline Bare& bare() {
  static Bare b;
  return b;
}


inline PJ_COORD trans(PJ* pj, double x, double y) { return proj_trans(pj, PJ_FWD, proj_coord(x, y, 0, 0)); }

// The UTMref text's work: the datum shift to ETRS89, then GeographicLib's UTM and MGRS.
inline std::string bare_utmref(double lon, double lat) {
  const PJ_COORD etrs = trans(bare().dhdn_to_etrs.get(), lon * kRad, lat * kRad);
  const double lat_etrs = etrs.xy.y / kRad;
  int zone;
  bool northp;
  double x, y;
  GeographicLib::UTMUPS::Forward(lat_etrs, etrs.xy.x / kRad, zone, northp, x, y);
  std::string text;
  GeographicLib::MGRS::Forward(zone, northp, x, y, lat_etrs, 5, text);
  return text;
}

// The UTMref text of a UTM position (x within the zone), as the computation makes it from the UTM
// values it has: GeographicLib's MGRS alone.
inline void bare_utmref_of_utm(int zone, double x, double y, std::string& text) {
  GeographicLib::MGRS::Forward(zone, true, x, y, 5, text);
}

}  // namespace bench
