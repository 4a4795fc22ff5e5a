#include "platform/trafo/trafo_engine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "platform/trafo/codes.h"
#include "platform/trafo/utmref.h"

namespace bx::platform::trafo {

using namespace bx::platform::literals;

namespace {

constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kDeg = 180.0 / std::numbers::pi;

// EPSG:1776, DHDN to ETRS89, position-vector convention.
constexpr const char* kHelmert =
    "+proj=helmert +x=598.1 +y=73.7 +z=418.2 +rx=0.202 +ry=0.045 +rz=-2.455 +s=6.7 "
    "+convention=position_vector";

bool known_datum(std::uint16_t d) { return d == BZ_BESSEL || d == BZ_ETRS89 || d == BZ_KARTENDIENST; }

// Longitude folded into [-180, 180).
double normal_longitude(double lon) {
  return lon >= -180.0 && lon < 180.0 ? lon : lon - 360.0 * std::floor((lon + 180.0) / 360.0);
}

// Coordinates beyond this are refused; below it the integral parts below fit into 64 bits.
constexpr double kLargest = 1e15;

// Integral part (toward zero) of |v| < kLargest, in one machine instruction each way.
double truncated(double v) { return static_cast<double>(static_cast<long long>(v)); }

// The packed notation (degrees × 10000 + minutes × 100 + seconds) of the library's input and
// output. These sit on every conversion's path, so they split the value with multiplications
// instead of remainders; for packed values with minutes and seconds below 60 the split is exact.
double packed_to_degrees(double v) {
  const double whole_deg = truncated(v * 1e-4);
  const double rest = v - whole_deg * 10000.0;
  const double whole_min = truncated(rest * 0.01);
  return whole_deg + (whole_min * 60.0 + (rest - whole_min * 100.0)) * (1.0 / 3600.0);
}

double degrees_to_packed(double deg) {
  const double whole_deg = truncated(deg);
  const double rest = (deg - whole_deg) * 3600.0;  // seconds within the degree, signed
  const double whole_min = truncated(rest * (1.0 / 60.0));
  return whole_deg * 10000.0 + whole_min * 100.0 + (rest - whole_min * 60.0);
}

// q rounded half away from zero, as std::lround, without the library call (q - truncated(q) is exact).
int round_half_away(double q) {
  const double t = truncated(q);
  const double f = q - t;
  return static_cast<int>(t) + static_cast<int>(f >= 0.5) - static_cast<int>(f <= -0.5);  // no branch to mispredict
}

// Gauß-Krüger strip of a longitude, 0 to 119 around the globe; strip 0 reads as 120.
int natural_strip(double lon) {
  // The folded longitude lies within ±180 degrees, its strip within ±60.
  const int s = round_half_away(normal_longitude(lon) * (1.0 / 3.0));
  return s <= 0 ? s + kStripZero : s;
}

int natural_zone(double lon) {
  const int z = static_cast<int>(truncated((normal_longitude(lon) + 180.0) * (1.0 / 6.0))) + 1;
  return z > 60 ? 1 : z;
}

std::vector<std::string> split_search_path(const std::string& path) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    if (end > start) folders.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::string proj_message(PJ_CONTEXT* ctx) {
  const char* text = proj_context_errno_string(ctx, proj_context_errno(ctx));
  return text ? utf8_to_cp1252(text) : std::string{};
}

}  // namespace

int natural_strip_of_packed(double packed_longitude) { return natural_strip(packed_to_degrees(packed_longitude)); }

TrafoEngine::TrafoEngine(const std::vector<std::string>& search_paths) : ctx_(proj_context_create()) {
  if (!ctx_) {
    error_ = "TrafoLib: PROJ konnte nicht gestartet werden.";
    return;
  }
  proj_log_level(ctx_.get(), PJ_LOG_NONE);
  proj_context_set_enable_network(ctx_.get(), 0);
  std::vector<std::string> folders = search_paths;
  if (folders.empty()) {
    folders = split_search_path(proj_info().searchpath ? proj_info().searchpath : "");
  } else {
    std::vector<const char*> paths;
    for (const auto& f : folders) paths.push_back(f.c_str());
    proj_context_set_search_paths(ctx_.get(), static_cast<int>(paths.size()), paths.data());
  }
  // The datum grid is the one data file the conversions need; without it nothing starts.
  // PROJ remembers grids it has opened once, so the file itself is looked for first.
  const bool found = std::any_of(folders.begin(), folders.end(), [](const std::string& f) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(f) / kGridFile, ec);
  });
  if (found && !check_grid(folders)) return;
  if (!found || !pipeline(Place::geographic(false), Place::geographic(true), Shift::Grid)) {
    std::string searched;
    for (const auto& f : folders) searched += (searched.empty() ? "" : ", ") + f;
    error_ = std::string("TrafoLib: Die Gitterdatei ") + kGridFile +
             std::string(" für die Datumsumrechnung DHDN - ETRS89 (BeTA2007) fehlt oder ist "
                         "unlesbar. Gesucht in: "_cp) +
             utf8_to_cp1252(searched) +
             std::string(". Bitte das Paket proj-data installieren oder PROJ_DATA auf den "
                         "Ordner der Datei setzen."_cp);
    return;
  }
  ready_ = check_control_points();
}

bool TrafoEngine::check_grid(const std::vector<std::string>& folders) {
  std::filesystem::path file;
  for (const auto& f : folders) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(std::filesystem::path(f) / kGridFile, ec)) {
      file = std::filesystem::path(f) / kGridFile;
      break;
    }
  }
  std::string why;
  const auto extent = check_grid_file(file, why);
  if (!extent) return damaged(file, why);
  grid_extent_ = *extent;
  grid_file_ = file;
  return true;
}

bool TrafoEngine::check_control_points() {
  // DHDN positions across Germany and their ETRS89 positions by BeTA2007, in degrees.
  struct ControlPoint {
    double lon, lat, etrs_lon, etrs_lat;
  };
  static constexpr ControlPoint kControlPoints[] = {
      {9.43, 54.78, 9.4288788904, 54.7783145717},   // Flensburg
      {10.28, 47.41, 10.2788240886, 47.4091586125}, // Oberstdorf
      {14.99, 51.15, 14.9880386936, 51.1487672633}, // Görlitz
      {6.08, 50.77, 6.0793633120, 50.7687591903},   // Aachen
      {9.50, 51.31, 9.4988656848, 51.3087086012},   // Kassel
  };
  constexpr double kMetresPerDegree = 111'000.0;
  constexpr double kTolerance = 0.01;  // metres
  PJ* const pj = pipeline(Place::geographic(false), Place::geographic(true), Shift::Grid);
  for (const ControlPoint& p : kControlPoints) {
    const PJ_COORD out = proj_trans(pj, PJ_FWD, proj_coord(p.lon * kRad, p.lat * kRad, 0.0, 0.0));
    const double dx = (out.xy.x * kDeg - p.etrs_lon) * kMetresPerDegree * std::cos(p.lat * kRad);
    const double dy = (out.xy.y * kDeg - p.etrs_lat) * kMetresPerDegree;
    if (!(std::hypot(dx, dy) <= kTolerance)) {  // also a failed conversion (not a number)
      proj_errno_reset(pj);
      return damaged(grid_file_, "falscher Wert an einem Kontrollpunkt");
    }
  }
  return true;
}

bool TrafoEngine::inside_grid(Place from, double x, double y) {
  if (from.frame() != Frame::Geographic) {
    // The position's longitude and latitude on its own datum: a projection step only.
    PJ* const pj = pipeline(from, Place::geographic(from.etrs()), Shift::Grid);
    if (!pj) return false;
    const PJ_COORD out = proj_trans(pj, PJ_FWD, proj_coord(x, y, 0.0, 0.0));
    proj_errno_reset(pj);
    x = out.xy.x;
    y = out.xy.y;
  }
  // The extent is that of DHDN positions; the margin covers the datum shift of ETRS89 ones.
  constexpr double kMargin = 0.01;
  return std::isfinite(x + y) && grid_extent_.holds(x * kDeg, y * kDeg, kMargin);
}

bool TrafoEngine::damaged(const std::filesystem::path& file, std::string_view why) {
  return fail(std::string("TrafoLib: Die Gitterdatei ") + path_text(file) +
              std::string(" für die Datumsumrechnung DHDN - ETRS89 (BeTA2007) ist beschädigt ("_cp) +
              std::string(why) + "). Bitte das Paket proj-data neu installieren.");
}

bool TrafoEngine::fail(std::string_view text) {
  error_ = text;
  return false;
}

bool TrafoEngine::run(Place from, Place to, double& x, double& y) {
  if (from.code() == to.code() && from.frame() == Frame::Geographic) return true;
  PJ* const pj = pipeline(from, to, Shift::Grid);
  if (!pj) return unavailable();
  // proj_coord writes the coordinate as two 16-byte halves, which the call copies without the
  // stall that a copy of four separately written numbers costs.
  const PJ_COORD out = proj_trans(pj, PJ_FWD, proj_coord(x, y, 0.0, 0.0));
  // PROJ marks a failure with infinite values; the sum of two coordinates is finite only when
  // both are.
  if (!std::isfinite(out.xy.x + out.xy.y)) [[unlikely]] {
    proj_errno_reset(pj);
    // Inside the grid's extent the grid must answer: a Helmert result there would be off by metres.
    if (from.etrs() != to.etrs() && inside_grid(from, x, y))
      return fail(std::string("TrafoLib: Die Gitterdatei ") + kGridFile +
                  std::string(" liefert für diese Position keinen Wert; sie ist beschädigt."_cp));
    return run_outside_grid(from, to, x, y);
  }
  x = out.xy.x;
  y = out.xy.y;
  return true;
}

bool TrafoEngine::coordtrans(double x, double y, std::uint16_t system_in, std::uint16_t datum_in,
                             double& x_out, double& y_out, std::string& text_out,
                             std::uint16_t system_out, std::uint16_t datum_out, std::uint16_t strip) {
  x_out = 0.0;
  y_out = 0.0;
  text_out.clear();
  if (!ready_) return false;
  if (!known_datum(datum_in) || !known_datum(datum_out))
    return fail("TrafoLib: unbekannte Datumsangabe.");
  if (!(std::fabs(x) < kLargest && std::fabs(y) < kLargest))  // also refuses NaN
    return fail("TrafoLib: Koordinaten sind keine gültigen Zahlen."_cp);

  const bool etrs_in = datum_in != BZ_BESSEL;
  Place from = Place::geographic(etrs_in);
  double lon = 0.0;  // degrees, known for geographic input
  switch (system_in) {
    case KS_GEOGRAD:
      lon = packed_to_degrees(x);
      x = lon * kRad;
      y = packed_to_degrees(y) * kRad;
      break;
    case KS_GEODEZ:
      lon = x;
      x *= kRad;
      y *= kRad;
      break;
    case KS_GAUSSKRUEGER:
    case KS_UTM: {
      // x * 1e-6 is exact for whole millions, as a division would be.
      const double m = x < 0 ? -1.0 : truncated(x * 1e-6);
      const bool gk = system_in == KS_GAUSSKRUEGER;
      if (gk ? (m < 0 || m > kStripZero) : (m < 1 || m > 60))
        return fail("TrafoLib: Streifen oder Zone des Rechtswerts ist ungültig."_cp);
      from = Place(gk ? Frame::GaussKrueger : Frame::Utm, static_cast<int>(m), etrs_in);
      break;
    }
    default:
      return fail("TrafoLib: unbekanntes Eingabesystem.");
  }
  if (from.frame() == Frame::Geographic && std::fabs(y) > std::numbers::pi / 2)
    return fail("TrafoLib: Breite außerhalb von -90 bis 90 Grad."_cp);

  const bool etrs_out = datum_out != BZ_BESSEL;
  Place to = Place::geographic(etrs_out);
  int millions_out = 0;  // strip or zone of a projected or UTMref result
  if (system_out == KS_GAUSSKRUEGER || system_out == KS_UTM || system_out == KS_UTMREF) {
    if (strip == 0 && from.frame() != Frame::Geographic) {
      // The natural strip needs the longitude of the projected input.
      double gx = x, gy = y;
      if (!run(from, Place::geographic(etrs_in), gx, gy)) return false;
      lon = gx * kDeg;
    }
    if (system_out == KS_GAUSSKRUEGER) {
      if (strip > kStripZero) return fail("TrafoLib: Meridianstreifen ist ungültig."_cp);
      millions_out = strip == 0 ? natural_strip(lon) : strip;
      to = Place(Frame::GaussKrueger, millions_out, etrs_out);
    } else {
      if (strip > 60) return fail("TrafoLib: UTM-Zone ist ungültig."_cp);
      millions_out = strip == 0 ? natural_zone(lon) : strip;
      if (system_out == KS_UTM)
        to = Place(Frame::Utm, millions_out, etrs_out);
      else if (!etrs_out)
        return fail("TrafoLib: UTMref gibt es nur in ETRS89.");
    }
  } else if (system_out != KS_GEOGRAD && system_out != KS_GEODEZ) {
    return fail("TrafoLib: unbekanntes Ausgabesystem.");
  }

  if (!run(from, to, x, y)) return false;

  switch (system_out) {
    case KS_GEOGRAD:
      x_out = degrees_to_packed(x * kDeg);
      y_out = degrees_to_packed(y * kDeg);
      break;
    case KS_GEODEZ:
      x_out = x * kDeg;
      y_out = y * kDeg;
      break;
    case KS_UTMREF:
      if (!utmref_text(x * kDeg, y * kDeg, millions_out, text_out))
        return fail("TrafoLib: Zur Position gibt es keine UTMref-Angabe.");
      break;
    default:
      x_out = x;
      y_out = y;
  }
  return true;
}

bool TrafoEngine::unavailable() {
  return fail(std::string("TrafoLib: PROJ-Umrechnung nicht verfügbar: "_cp) + proj_message(ctx_.get()));
}

bool TrafoEngine::run_outside_grid(Place from, Place to, double& x, double& y) {
  if (from.etrs() != to.etrs()) {
    PJ* const pj = pipeline(from, to, Shift::Helmert);
    if (!pj) return unavailable();
    const PJ_COORD out = proj_trans(pj, PJ_FWD, proj_coord(x, y, 0.0, 0.0));
    if (std::isfinite(out.xy.x) && std::isfinite(out.xy.y)) {
      x = out.xy.x;
      y = out.xy.y;
      return true;
    }
    proj_errno_reset(pj);
  }
  return fail("TrafoLib: Die Koordinaten liegen außerhalb des Rechenbereichs."_cp);
}

PJ* TrafoEngine::pipeline(Place from, Place to, Shift shift) {
  const std::uint32_t k = key(from, to, shift);
  for (const auto& [kept, pj] : pipelines_)
    if (kept == k) return pj.get();
  return make_pipeline(from, to, shift);
}

PJ* TrafoEngine::make_pipeline(Place from, Place to, Shift shift) {
  std::string def = "+proj=pipeline";
  if (from.frame() != Frame::Geographic) def += projection_step(from, true);
  if (from.etrs() != to.etrs()) def += datum_steps(to.etrs(), shift);
  if (to.frame() != Frame::Geographic) def += projection_step(to, false);
  ProjPtr pj(proj_create(ctx_.get(), def.c_str()));
  if (!pj) return nullptr;
  return pipelines_.emplace_back(key(from, to, shift), std::move(pj)).second.get();
}

std::string TrafoEngine::projection_step(Place p, bool inverse) {
  const bool gk = p.frame() == Frame::GaussKrueger;
  const int strip = p.millions() == kStripZero ? 0 : p.millions();
  const int lon0 = gk ? 3 * strip : 6 * p.millions() - 183;
  return std::string(" +step") + (inverse ? " +inv" : "") + " +proj=tmerc +lat_0=0 +lon_0=" +
         std::to_string(lon0) + (gk ? " +k=1" : " +k=0.9996") +
         " +x_0=" + std::to_string(static_cast<long long>(p.millions()) * 1'000'000 + 500'000) +
         " +y_0=0 +ellps=" + (p.etrs() ? "GRS80" : "bessel");
}

std::string TrafoEngine::datum_steps(bool to_etrs, Shift shift) {
  if (shift == Shift::Grid)
    return std::string(" +step") + (to_etrs ? "" : " +inv") + " +proj=hgridshift +grids=" + kGridFile;
  if (to_etrs)
    return std::string(" +step +proj=cart +ellps=bessel +step ") + kHelmert +
           " +step +inv +proj=cart +ellps=GRS80";
  return std::string(" +step +proj=cart +ellps=GRS80 +step +inv ") + kHelmert +
         " +step +inv +proj=cart +ellps=bessel";
}

}  // namespace bx::platform::trafo
