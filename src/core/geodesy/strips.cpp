#include "core/geodesy/strips.h"

#include <cmath>
#include <optional>

#include "core/geodesy/conversions.h"
#include "core/services.h"
#include "platform/sys/numbers.h"
#include "platform/text/cp1252.h"

namespace bx::core {

using namespace bx::platform::literals;
using platform::INTEG;

namespace {

constexpr double kMillion = 1'000'000.0;

struct Point {
  double rechts = 0.0;
  double hoch = 0.0;
};

// The strip pair and which of its members lies in the point's natural strip.
struct StripPair {
  Point west;
  Point ost;
  bool west_natural = false;
};

bool east_of_central_meridian(double rechts) { return std::fmod(rechts, kMillion) >= 500'000; }

Point east_neighbour(const Point& p) {
  Point out;
  GKMERIOST(p.rechts, p.hoch, out.rechts, out.hoch);
  return out;
}

Point west_neighbour(const Point& p) {
  Point out;
  GKMERIWEST(p.rechts, p.hoch, out.rechts, out.hoch);
  return out;
}

// Strip pair of a point in its natural strip.
StripPair natural_pair(const Point& p) {
  if (east_of_central_meridian(p.rechts)) return {p, east_neighbour(p), true};
  return {west_neighbour(p), p, false};
}

struct Correction {
  Point corrected;
  bool moved = false;
  StripPair pair;
};

// Moves p into its natural strip; the pair is formed only when wanted. Nothing when p lies west
// of Greenwich or south of the equator.
std::optional<Correction> correct(const Point& p, bool want_pair) {
  double lang = 0, breit = 0;
  GKTOGEO(p.rechts, p.hoch, lang, breit);
  if (lang < 0 || breit < 0) return std::nullopt;
  Point natural;
  GEOTOGK(lang, breit, natural.rechts, natural.hoch);
  Correction c;
  if (std::fabs(p.rechts - natural.rechts) <= 10) {
    c.corrected = p;
    if (want_pair) c.pair = natural_pair(p);
    return c;
  }
  // The natural-strip result only decides the direction; the move itself is a strip change.
  c.moved = true;
  if (east_of_central_meridian(p.rechts)) {
    c.corrected = east_neighbour(p);
    c.pair = {p, c.corrected, false};
  } else {
    c.corrected = west_neighbour(p);
    c.pair = {c.corrected, p, true};
  }
  return c;
}

void write_pair(const StripPair& pair, double& west_rechts, double& west_hoch, double& ost_rechts,
                double& ost_hoch) {
  west_rechts = pair.west.rechts;
  west_hoch = pair.west.hoch;
  ost_rechts = pair.ost.rechts;
  ost_hoch = pair.ost.hoch;
}

void write_labels(const StripPair& pair, std::string& west_hinweis, std::string& ost_hinweis) {
  west_hinweis = pair.west_natural ? kKoordinatenPassend : kKoordUmgerechnet;
  ost_hinweis = pair.west_natural ? kKoordUmgerechnet : kKoordinatenPassend;
}

}  // namespace

std::int32_t STREIFEN(double rechts) {
  return static_cast<std::int32_t>(INTEG((rechts - std::fmod(rechts, kMillion)) / kMillion));
}

void GKNACHBARMERI(double rechts, double hoch, std::string& west_hinweis, double& west_rechts,
                   double& west_hoch, std::string& ost_hinweis, double& ost_rechts, double& ost_hoch) {
  const StripPair pair = natural_pair({rechts, hoch});
  write_labels(pair, west_hinweis, ost_hinweis);
  write_pair(pair, west_rechts, west_hoch, ost_rechts, ost_hoch);
}

bool GKNACHBARMERIKOR(double rechts, double hoch, double& rechts_kor, double& hoch_kor,
                      std::string& west_hinweis, double& west_rechts, double& west_hoch,
                      std::string& ost_hinweis, double& ost_rechts, double& ost_hoch) {
  const auto c = correct({rechts, hoch}, true);
  if (!c) return false;
  if (c->moved)
    services().hint("Koordinatenpaar wurde in den natürlichen Meridianstreifen umgerechnet!"_cp);
  rechts_kor = c->corrected.rechts;
  hoch_kor = c->corrected.hoch;
  write_labels(c->pair, west_hinweis, ost_hinweis);
  write_pair(c->pair, west_rechts, west_hoch, ost_rechts, ost_hoch);
  return true;
}

void GKNACHBARMERIDATEI(double rechts, double hoch, double& west_rechts, double& west_hoch,
                        double& ost_rechts, double& ost_hoch) {
  write_pair(natural_pair({rechts, hoch}), west_rechts, west_hoch, ost_rechts, ost_hoch);
}

bool GKNACHBARMERIKORDATEI(double rechts, double hoch, double& rechts_kor, double& hoch_kor,
                           double& west_rechts, double& west_hoch, double& ost_rechts,
                           double& ost_hoch, bool mit_paar) {
  const auto c = correct({rechts, hoch}, mit_paar);
  if (!c) return false;
  rechts_kor = c->corrected.rechts;
  hoch_kor = c->corrected.hoch;
  if (mit_paar) write_pair(c->pair, west_rechts, west_hoch, ost_rechts, ost_hoch);
  return true;
}

}  // namespace bx::core
