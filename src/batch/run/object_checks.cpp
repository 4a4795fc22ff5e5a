#include "batch/run/object_checks.h"

#include "batch/output/layout.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "core/geodesy/notation.h"
#include "platform/sys/numbers.h"
#include "platform/text/blanks.h"

namespace bx::batch {

bool value_in_range(std::string_view text, double& value, double low, double high) {
  value = platform::text_value(text);
  return !platform::is_blank(text) && value >= low && value <= high;
}

std::string_view read_gauss_krueger_pair(std::string_view wert1, std::string_view wert2, double& r, double& h) {
  auto& k = core::KARTENPARAMETER;
  k.cGkRechts = wert1;
  k.cGkHoch = wert2;
  if (!value_in_range(k.cGkRechts, r, 50000, 9500000)) return meldung::kGkRechtswert;
  if (!value_in_range(k.cGkHoch, h, 0, 9800000)) return meldung::kGkHochwert;
  return {};
}

std::string_view read_packed_pair(std::string_view wert1, std::string_view wert2, std::string_view sixty) {
  auto& k = core::KARTENPARAMETER;
  k.cGeoLangGr = wert1;
  k.cGeoBreitGr = wert2;
  double x = 0, y = 0;
  if (!value_in_range(k.cGeoLangGr, x, 0, 280000)) return meldung::kLaengeGrad;
  k.fGeoLangGr = core::GRADROUND(x);
  k.cGeoLangGr = core::zahl_text(k.fGeoLangGr, 8, 1);
  if (core::minutes_or_seconds_above_59(k.cGeoLangGr)) return sixty;
  if (!value_in_range(k.cGeoBreitGr, y, 0, 890000)) return meldung::kBreiteGrad;
  k.fGeoBreitGr = core::GRADROUND(y);
  k.cGeoBreitGr = core::zahl_text(k.fGeoBreitGr, 8, 1);
  if (core::minutes_or_seconds_above_59(k.cGeoBreitGr)) return sixty;
  return {};
}

std::string_view read_decimal_pair(std::string_view wert1, std::string_view wert2) {
  auto& k = core::KARTENPARAMETER;
  k.cGeoLangDez = wert1;
  k.cGeoBreitDez = wert2;
  double x = 0, y = 0;
  if (!value_in_range(k.cGeoLangDez, x, 0, 28)) return meldung::kLaengeDez;
  k.fGeoLangDez = x;
  k.cGeoLangDez = core::zahl_text(x, 9, 6);
  if (!value_in_range(k.cGeoBreitDez, y, 0, 89)) return meldung::kBreiteDez;
  k.fGeoBreitDez = y;
  k.cGeoBreitDez = core::zahl_text(y, 9, 6);
  k.fGeoLangGr = core::DEZITOGRAD(x);
  k.cGeoLangGr = core::zahl_text(k.fGeoLangGr, 8, 1);
  k.fGeoBreitGr = core::DEZITOGRAD(y);
  k.cGeoBreitGr = core::zahl_text(k.fGeoBreitGr, 8, 1);
  return {};
}

std::string_view read_utm_pair(std::string_view wert1, std::string_view wert2) {
  auto& k = core::KARTENPARAMETER;
  k.cUtmOst = wert1;
  k.cUtmNord = wert2;
  double e = 0, n = 0;
  if (!value_in_range(k.cUtmOst, e, 31200000, 35500000)) return meldung::kUtmOst;
  k.fUtmOst = e;
  k.cUtmOst = core::zahl_text(e, 8, 0);
  if (!value_in_range(k.cUtmNord, n, 600, 9800000)) return meldung::kUtmNord;
  k.fUtmNord = n;
  k.cUtmNord = core::zahl_text(n, 7, 0);
  return {};
}

void write_refusal(OutputFile& out, const RunOptions& options, std::string_view message) {
  if (options.WEIT(4)) write_error(out, options.format, message);
}

}  // namespace bx::batch
