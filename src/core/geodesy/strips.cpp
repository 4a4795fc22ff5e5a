#include "core/geodesy/strips.h"

#include <cmath>

#include "core/geodesy/conversions.h"
#include "core/services.h"
#include "platform/sys/numbers.h"
#include "platform/text/cp1252.h"
#include "platform/trafo/trafolib.h"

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

// rechts modulo 1,000,000, the easting within its strip, exactly as std::fmod gives it.
double in_strip(double rechts) { return platform::fmod_whole(rechts, 1'000'000); }

bool east_of_central_meridian(double rechts) { return in_strip(rechts) >= 500'000; }

// The strip pair of a point in its natural strip. The members are written where they are kept,
// never assembled and copied: the conversions store them field by field.
void natural_pair(const Point& p, StripPair& pair) {
  pair.west_natural = east_of_central_meridian(p.rechts);
  if (pair.west_natural) {
    pair.west = p;
    GKMERIOST(p.rechts, p.hoch, pair.ost.rechts, pair.ost.hoch);
  } else {
    GKMERIWEST(p.rechts, p.hoch, pair.west.rechts, pair.west.hoch);
    pair.ost = p;
  }
}

// The same for a point whose packed geographic position (lang, breit) is known: the neighbouring
// member is projected from it, without taking the point back to geographic first.
void natural_pair(const Point& p, double lang, double breit, StripPair& pair) {
  pair.west_natural = east_of_central_meridian(p.rechts);
  const int strip = STREIFEN(p.rechts);
  const int neighbour = pair.west_natural ? strip + 1 : strip - 1;
  if (neighbour <= 0 || neighbour >= platform::kStripZero) {
    natural_pair(p, pair);
    return;
  }
  Point& other = pair.west_natural ? pair.ost : pair.west;
  (pair.west_natural ? pair.west : pair.ost) = p;
  GEOTOGK(lang, breit, other.rechts, other.hoch, static_cast<std::uint16_t>(neighbour));
}

struct Correction {
  Point corrected;
  bool moved = false;
  StripPair pair;
  double lang = 0.0, breit = 0.0;  // the input point, packed geographic
};

// Whether p, converted to (lang, breit), lies in its natural strip: whether converting back into
// the natural strip gives p again to within 10 m. The strip that the longitude gives decides it
// without that conversion where it equals p's own strip: the conversion back then lands on p to
// within millimetres. A failed conversion (0, 0) and points in the far north (where a northing
// may lie beyond the pole) are converted back, as before.
bool in_natural_strip(const Point& p, double lang, double breit) {
  constexpr double kFarNorth = 9'000'000;  // metres from the equator, about 81 degrees
  if (!(lang == 0 && breit == 0) && p.rechts >= 0 && p.hoch >= 0 && p.hoch < kFarNorth &&
      platform::natural_strip_of(lang) % platform::kStripZero == STREIFEN(p.rechts))
    return true;
  double natural_rechts = 0, natural_hoch = 0;
  GEOTOGK(lang, breit, natural_rechts, natural_hoch);
  return std::fabs(p.rechts - natural_rechts) <= 10;
}

// Moves p into its natural strip; the pair is formed only when wanted. False, with c untouched,
// when p lies west of Greenwich or south of the equator.
bool correct(const Point& p, bool want_pair, Correction& c) {
  double lang = 0, breit = 0;
  GKTOGEO(p.rechts, p.hoch, lang, breit);
  if (lang < 0 || breit < 0) return false;
  c.lang = lang;
  c.breit = breit;
  if (in_natural_strip(p, lang, breit)) {
    c.corrected = p;
    if (want_pair) natural_pair(p, lang, breit, c.pair);
    return true;
  }
  // The natural-strip result only decides the direction; the move itself is a strip change.
  c.moved = true;
  if (east_of_central_meridian(p.rechts)) {
    GKMERIOST(p.rechts, p.hoch, c.corrected.rechts, c.corrected.hoch);
    c.pair = {p, c.corrected, false};
  } else {
    GKMERIWEST(p.rechts, p.hoch, c.corrected.rechts, c.corrected.hoch);
    c.pair = {c.corrected, p, true};
  }
  return true;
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

// GKNACHBARMERIKOR's work; c keeps what the correction found.
bool correct_labelled(double rechts, double hoch, double& rechts_kor, double& hoch_kor, std::string& west_hinweis,
                      double& west_rechts, double& west_hoch, std::string& ost_hinweis, double& ost_rechts,
                      double& ost_hoch, Correction& c) {
  if (!correct({rechts, hoch}, true, c)) return false;
  if (c.moved)
    services().hint(kInStreifenUmgerechnet);
  rechts_kor = c.corrected.rechts;
  hoch_kor = c.corrected.hoch;
  write_labels(c.pair, west_hinweis, ost_hinweis);
  write_pair(c.pair, west_rechts, west_hoch, ost_rechts, ost_hoch);
  return true;
}

// The packed geographic position of the corrected pair: the strip check's own when it did not move.
void geographic_of_corrected(const Correction& c, double& lang, double& breit) {
  if (c.moved) {
    GKTOGEO(c.corrected.rechts, c.corrected.hoch, lang, breit);
  } else {
    lang = c.lang;
    breit = c.breit;
  }
}

// GKNACHBARMERIKORDATEI's work; c keeps what the correction found.
bool correct_silently(double rechts, double hoch, double& rechts_kor, double& hoch_kor, double& west_rechts,
                      double& west_hoch, double& ost_rechts, double& ost_hoch, bool mit_paar, Correction& c) {
  if (!correct({rechts, hoch}, mit_paar, c)) return false;
  rechts_kor = c.corrected.rechts;
  hoch_kor = c.corrected.hoch;
  if (mit_paar) write_pair(c.pair, west_rechts, west_hoch, ost_rechts, ost_hoch);
  return true;
}

}  // namespace

std::int32_t STREIFEN(double rechts) {
  return static_cast<std::int32_t>(INTEG((rechts - in_strip(rechts)) / kMillion));
}

void GKNACHBARMERI(double rechts, double hoch, std::string& west_hinweis, double& west_rechts,
                   double& west_hoch, std::string& ost_hinweis, double& ost_rechts, double& ost_hoch) {
  StripPair pair;
  natural_pair({rechts, hoch}, pair);
  write_labels(pair, west_hinweis, ost_hinweis);
  write_pair(pair, west_rechts, west_hoch, ost_rechts, ost_hoch);
}

bool GKNACHBARMERIKOR(double rechts, double hoch, double& rechts_kor, double& hoch_kor,
                      std::string& west_hinweis, double& west_rechts, double& west_hoch,
                      std::string& ost_hinweis, double& ost_rechts, double& ost_hoch) {
  Correction c;
  return correct_labelled(rechts, hoch, rechts_kor, hoch_kor, west_hinweis, west_rechts, west_hoch, ost_hinweis,
                          ost_rechts, ost_hoch, c);
}

bool GKNACHBARMERIKOR(double rechts, double hoch, double& rechts_kor, double& hoch_kor,
                      std::string& west_hinweis, double& west_rechts, double& west_hoch,
                      std::string& ost_hinweis, double& ost_rechts, double& ost_hoch, double& lang,
                      double& breit) {
  Correction c;
  if (!correct_labelled(rechts, hoch, rechts_kor, hoch_kor, west_hinweis, west_rechts, west_hoch, ost_hinweis,
                        ost_rechts, ost_hoch, c))
    return false;
  geographic_of_corrected(c, lang, breit);
  return true;
}

bool into_natural_strip(double rechts, double hoch, bool mit_paar, NaturalStrip& out) {
  Correction c;
  if (!correct({rechts, hoch}, mit_paar, c)) return false;
  out.rechts = c.corrected.rechts;
  out.hoch = c.corrected.hoch;
  out.moved = c.moved;
  if (mit_paar) {
    write_pair(c.pair, out.west_rechts, out.west_hoch, out.ost_rechts, out.ost_hoch);
    out.west_hinweis = c.pair.west_natural ? kKoordinatenPassend : kKoordUmgerechnet;
    out.ost_hinweis = c.pair.west_natural ? kKoordUmgerechnet : kKoordinatenPassend;
  }
  geographic_of_corrected(c, out.lang, out.breit);
  return true;
}

void GKNACHBARMERIDATEI(double rechts, double hoch, double& west_rechts, double& west_hoch,
                        double& ost_rechts, double& ost_hoch) {
  StripPair pair;
  natural_pair({rechts, hoch}, pair);
  write_pair(pair, west_rechts, west_hoch, ost_rechts, ost_hoch);
}

bool GKNACHBARMERIKORDATEI(double rechts, double hoch, double& rechts_kor, double& hoch_kor,
                           double& west_rechts, double& west_hoch, double& ost_rechts,
                           double& ost_hoch, bool mit_paar) {
  Correction c;
  return correct_silently(rechts, hoch, rechts_kor, hoch_kor, west_rechts, west_hoch, ost_rechts, ost_hoch, mit_paar,
                          c);
}

bool GKNACHBARMERIKORDATEI(double rechts, double hoch, double& rechts_kor, double& hoch_kor,
                           double& west_rechts, double& west_hoch, double& ost_rechts,
                           double& ost_hoch, bool mit_paar, double& lang, double& breit) {
  Correction c;
  if (!correct_silently(rechts, hoch, rechts_kor, hoch_kor, west_rechts, west_hoch, ost_rechts, ost_hoch, mit_paar,
                        c))
    return false;
  geographic_of_corrected(c, lang, breit);
  return true;
}

}  // namespace bx::core
