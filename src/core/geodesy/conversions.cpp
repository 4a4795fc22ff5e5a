#include "core/geodesy/conversions.h"

#include <cstdint>

#include "platform/sys/numbers.h"
#include "platform/trafo/trafolib.h"
#include "platform/trafo/utmref.h"

namespace bx::core {

using namespace bx::platform;

namespace {

constexpr double kStripZeroEasting = 120'000'000.0;

// One numeric conversion; 0.0 into both outputs on failure.
bool convert(double x, double y, std::uint16_t system_in, std::uint16_t datum_in, double& x_out,
             double& y_out, std::uint16_t system_out, std::uint16_t datum_out, std::uint16_t strip) {
  std::string unused;
  return coordtrans(x, y, nullptr, system_in, datum_in, x_out, y_out, unused, system_out, datum_out,
                    strip);
}

// The library reports strip 0 as 120 in the millions; the program writes it as 0.
void fold_strip_zero(double& rechts) {
  if (rechts >= kStripZeroEasting) rechts -= kStripZeroEasting;
}

// Gauß-Krüger to Gauß-Krüger in the strip the library is asked for, folded as GEOTOGK folds. The
// library names strip 0 as 120 and refuses every strip above; a request that no 16-bit strip
// number can carry (or no number at all) fails as those do.
void gk_to_strip(double rechts, double hoch, double& rechts_out, double& hoch_out, double asked) {
  if (!(asked >= 0 && asked <= UINT16_MAX)) {
    rechts_out = 0.0;
    hoch_out = 0.0;
    return;
  }
  convert(rechts, hoch, KS_GAUSSKRUEGER, BZ_BESSEL, rechts_out, hoch_out, KS_GAUSSKRUEGER, BZ_BESSEL,
          static_cast<std::uint16_t>(asked));
  fold_strip_zero(rechts_out);
}

// The strip that a neighbour is counted from: the argument, else the easting's own strip.
double base_strip(double rechts, std::optional<int> strip) {
  return strip ? static_cast<double>(*strip) : INTEG(rechts / 1'000'000);
}

}  // namespace

void GKTOGEO(double rechts, double hoch, double& lang, double& breit) {
  convert(rechts, hoch, KS_GAUSSKRUEGER, BZ_BESSEL, lang, breit, KS_GEOGRAD, BZ_BESSEL, 0);
}

void GEOTOGK(double lang, double breit, double& rechts, double& hoch, std::uint16_t strip) {
  convert(lang, breit, KS_GEOGRAD, BZ_BESSEL, rechts, hoch, KS_GAUSSKRUEGER, BZ_BESSEL, strip);
  fold_strip_zero(rechts);
}

void GKMERIOST(double rechts, double hoch, double& rechts_out, double& hoch_out,
               std::optional<int> strip) {
  gk_to_strip(rechts, hoch, rechts_out, hoch_out, base_strip(rechts, strip) + 1);
}

void GKMERIWEST(double rechts, double hoch, double& rechts_out, double& hoch_out,
                std::optional<int> strip) {
  // Strip 0 is asked for as 120: 0 would ask for the natural strip.
  const double target = base_strip(rechts, strip) - 1;
  gk_to_strip(rechts, hoch, rechts_out, hoch_out, target == 0 ? kStripZero : target);
}

std::int16_t GEOTOUTM(double lang, double breit, double& ost, double& nord, std::uint16_t zone) {
  return convert(lang, breit, KS_GEOGRAD, BZ_BESSEL, ost, nord, KS_UTM, BZ_ETRS89, zone) ? 0 : -1;
}

std::int16_t UTMTOGEO(double ost, double nord, double& lang, double& breit) {
  return convert(ost, nord, KS_UTM, BZ_ETRS89, lang, breit, KS_GEOGRAD, BZ_BESSEL, 0) ? 0 : -1;
}

void GEOTOMELDE(double lang, double breit, std::string& utmref) {
  double unused_x = 0, unused_y = 0;
  if (!coordtrans(lang, breit, nullptr, KS_GEOGRAD, BZ_BESSEL, unused_x, unused_y, utmref, KS_UTMREF,
                  BZ_ETRS89, 0))
    utmref.clear();
}

void utmref_of_utm(double ost, double nord, std::string& utmref) {
  const double zone = ost > 0 ? INTEG(ost * 1e-6) : 0.0;
  trafo::utmref_of_utm(static_cast<int>(zone), ost - zone * 1'000'000.0, nord, utmref);
}

}  // namespace bx::core
