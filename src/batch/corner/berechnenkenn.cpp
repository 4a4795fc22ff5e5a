#include "batch/corner/berechnenkenn.h"

#include <cmath>
#include <cstdint>

#include "batch/run/object_checks.h"
#include "core/geodesy/conversions.h"
#include "core/geodesy/notation.h"
#include "core/geodesy/strips.h"
#include "core/grid/map_series.h"
#include "core/grid/sheet_grid.h"
#include "core/lookup/lookups.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "platform/sys/numbers.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::batch {

using namespace platform::literals;
using core::KARTENPARAMETER;
using core::zahl_text;
using platform::is_blank;
using platform::text_value;

namespace {

std::string grad(double v) { return zahl_text(v, 8, 1); }

// A whole number without leading blanks; a number wider than `width` is `width` asterisks.
std::string plain(double v, std::size_t width) {
  const double r = std::round(v);
  std::string s = std::to_string(static_cast<long long>(r));
  if (s.size() > width) s.assign(width, '*');
  return s;
}

// The map series and the size of their sheets in packed degrees.
struct Series {
  std::string_view text;  // row 1
  std::string (*number)(std::int32_t);
  double width, height;
  std::string_view missing;  // the message when the register lacks the sheet
};

const Series kTk25{"TK25", nullptr, 1000, 600, ""};
const Series kTk50{"TK50", core::TK50, 2000, 1200, "Die TK50 konnte nicht gefunden werden"};
const Series kTk100{"TK100", core::TK100, 4000, 2400, "Die TK100 konnte nicht gefunden werden"};
const Series kTk200{"TKÜ200"_cp, core::TK200, 12000, 4800, "Die TKÜ200 konnte nicht gefunden werden"_cp};

const Series& series_of(std::string_view typ) {
  if (typ.ends_with("_TK50")) return kTk50;
  if (typ.ends_with("_TK100")) return kTk100;
  return kTk200;
}

}  // namespace

std::string CornerValues::joined(std::size_t row) const {
  std::string s;
  for (std::size_t c = 1; c <= cells(row); ++c) {
    if (c > 1) s += ' ';
    s += at(row, c);
  }
  return s;
}

// One call: the branch of the object's type; the first refusal ends it.
class CornerComputation::Branch {
 public:
  Branch(CornerComputation& owner, std::string_view wert1, std::string_view wert2)
      : c_(owner), wert1_(wert1), wert2_(wert2) {}

  bool run(std::string_view typ);

 private:
  void refuse(std::string_view message) {
    write_refusal(c_.out_, c_.options_, message);
    ok_ = false;
  }

  void gauss_krueger_pair();
  void packed_pair();
  void decimal_pair();
  void utm_pair();
  void tk25_number();
  void smaller_number(std::string_view typ);
  void tk25_name();
  void smaller_name(std::string_view typ);
  void place(bool by_id);
  void point(double lon, double lat, bool rounded);
  void sheet_from(const std::string& nummer);
  void sheet();

  CornerComputation& c_;
  std::string wert1_, wert2_;
  const Series* series_ = &kTk25;
  bool ok_ = true;
};

bool CornerComputation::BERECHNENKENN(std::string_view cTyp, std::string_view cWert1, std::string_view cWert2) {
  return Branch(*this, cWert1, cWert2).run(cTyp);
}

bool CornerComputation::Branch::run(std::string_view t) {
  core::LOESCHEN();
  if (t == "GKRECHTS" || t == "GKHOCH") gauss_krueger_pair();
  else if (t == "GEOLANGGR" || t == "GEOBREITGR") packed_pair();
  else if (t == "GEOLANGDEZ" || t == "GEOBREITDEZ") decimal_pair();
  else if (t == "UTMOST" || t == "UTMNORD") utm_pair();
  else if (t == "BLATTNUMMER_TK25") tk25_number();
  else if (t == "BLATTNUMMER_TK50" || t == "BLATTNUMMER_TK100" || t == "BLATTNUMMER_TK200") smaller_number(t);
  else if (t == "BLATTNAME_TK25") tk25_name();
  else if (t == "BLATTNAME_TK50" || t == "BLATTNAME_TK100" || t == "BLATTNAME_TK200") smaller_name(t);
  else if (t == "ORTSNAME") place(false);
  else if (t == "ORTSID") place(true);
  else return false;
  if (!ok_) return false;
  const auto& k = KARTENPARAMETER;
  if (core::out_of_range_text(k.cGeoLangGr) || core::out_of_range_text(k.cGeoBreitGr)) {
    refuse(meldung::kKoordinaten);
    return false;
  }
  sheet();
  return ok_;
}

// ---- branches ----

void CornerComputation::Branch::gauss_krueger_pair() {
  auto& k = KARTENPARAMETER;
  double r = 0, h = 0;
  if (const std::string_view m = read_gauss_krueger_pair(wert1_, wert2_, r, h); !m.empty()) return refuse(m);
  // The strip check converts the corrected pair already: its geographic position is taken.
  double rk = 0, hk = 0, unused = 0, lon = 0, lat = 0;
  if (!core::GKNACHBARMERIKORDATEI(r, h, rk, hk, unused, unused, unused, unused, false, lon, lat))
    return refuse(meldung::kGkUngueltig);
  k.fGkRechts = rk;
  k.cGkRechts = zahl_text(rk, 7, 0);
  k.fGkHoch = hk;
  k.cGkHoch = zahl_text(hk, 7, 0);
  if (lon < 0 || lat < 0) return refuse(meldung::kGkUngueltig);
  point(lon, lat, true);
}

void CornerComputation::Branch::packed_pair() {
  const std::string_view sixty = "Die graduelle Notation erlaubt nur 60 Minuten bzw. 60 Sekunden! [ggmmss.z]";
  if (const std::string_view m = read_packed_pair(wert1_, wert2_, sixty); !m.empty()) return refuse(m);
  core::VIERKARTEN(false);
}

void CornerComputation::Branch::decimal_pair() {
  if (const std::string_view m = read_decimal_pair(wert1_, wert2_); !m.empty()) return refuse(m);
  core::VIERKARTEN(false);
}

void CornerComputation::Branch::utm_pair() {
  if (const std::string_view m = read_utm_pair(wert1_, wert2_); !m.empty()) return refuse(m);
  const auto& k = KARTENPARAMETER;
  double lon = 0, lat = 0;
  if (core::UTMTOGEO(k.fUtmOst, k.fUtmNord, lon, lat) != 0) return refuse(meldung::kUtmUngueltig);
  point(lon, lat, true);
}

void CornerComputation::Branch::tk25_number() {
  auto& k = KARTENPARAMETER;
  k.cBlattNummer1 = platform::all_trim(wert1_);
  if (k.cBlattNummer1.size() < 4)
    return refuse(meldung::kTk25Stellen);
  k.nBlattNummer1 = static_cast<std::int32_t>(text_value(k.cBlattNummer1));
  k.cBlattName1 = core::NAMEAUSNUMMER(k.cBlattNummer1);
  if (k.cBlattName1.empty()) return refuse(meldung::kTk25Ungueltig);
  sheet_from(k.cBlattNummer1);
}

void CornerComputation::Branch::smaller_number(std::string_view typ) {
  auto& k = KARTENPARAMETER;
  const std::string whole = platform::cp1252_upper(platform::all_trim(wert1_));
  if (whole.size() < 4) return refuse(meldung::kKleinStellen);
  if (core::TKKLEINNAME(whole).empty()) return refuse(meldung::kKleinUngueltig);
  series_ = &series_of(typ);
  k.cBlattNummer1 = whole.substr(whole.size() - 4);
  k.nBlattNummer1 = static_cast<std::int32_t>(text_value(k.cBlattNummer1));
  sheet_from(k.cBlattNummer1);
}

void CornerComputation::Branch::tk25_name() {
  auto& k = KARTENPARAMETER;
  k.cBlattName1 = platform::all_trim(wert1_);
  const std::string nummer = k.cBlattName1.empty() ? std::string() : core::NUMMERAUSNAME(k.cBlattName1);
  if (nummer.empty()) return refuse(meldung::kTk25Name);
  k.cBlattNummer1 = nummer;
  k.nBlattNummer1 = static_cast<std::int32_t>(text_value(nummer));
  sheet_from(nummer);
}

// An empty name is not searched for (it would find the series' first sheet).
void CornerComputation::Branch::smaller_name(std::string_view typ) {
  auto& k = KARTENPARAMETER;
  const std::string text = platform::all_trim(wert1_);
  const auto p = text.find('_');
  const std::string name = p == std::string::npos ? std::string() : text.substr(p + 1);
  const std::string nummer = is_blank(name) ? std::string() : core::TKKLEINNUMMER(name, text.substr(0, p));
  if (nummer.empty())
    return refuse(meldung::kKleinName);
  series_ = &series_of(typ);
  k.cBlattNummer1 = nummer.size() > 4 ? nummer.substr(nummer.size() - 4) : nummer;
  k.nBlattNummer1 = static_cast<std::int32_t>(text_value(k.cBlattNummer1));
  sheet_from(k.cBlattNummer1);
}

// A place among those the run's filter admits, or a municipality; an empty name is not searched.
void CornerComputation::Branch::place(bool by_id) {
  auto& k = KARTENPARAMETER;
  std::string& key = by_id ? k.cOrtsId : k.cOrtsName;
  key = platform::all_trim(wert1_);
  double lon = 0, lat = 0;
  const std::string found = key.empty() ? std::string() : by_id ? core::GEOAUSID(key, lon, lat) : core::GEOAUSORT(key, lon, lat);
  if (found.empty())
    return refuse(by_id ? meldung::kGemeindeId
                        : meldung::kOrtsname);
  point(lon, lat, false);
}

// The point and its TK25 sheet: the one whose south-west corner it is, else the first from the
// west and, within a column, from the north.
void CornerComputation::Branch::point(double lon, double lat, bool rounded) {
  auto& k = KARTENPARAMETER;
  k.fGeoLangGr = lon;
  k.cGeoLangGr = grad(rounded ? core::GRADROUND(lon) : lon);
  k.fGeoBreitGr = lat;
  k.cGeoBreitGr = grad(rounded ? core::GRADROUND(lat) : lat);
  core::VIERKARTEN(false);
}

// Sheet 1 from a four-digit TK25 number: its smaller-scale sheets and its south-west corner,
// which is also the point.
void CornerComputation::Branch::sheet_from(const std::string& nummer) {
  auto& k = KARTENPARAMETER;
  const auto n = static_cast<std::int32_t>(text_value(nummer));
  k.cTkKlein = core::TK50(n) + "  " + core::TK100(n) + "  " + core::TK200(n);
  double west = 0, sued = 0;
  core::TKECKE(nummer, west, sued);
  k.fEckGeoLangGr1 = west;
  k.fEckGeoBreitGr1 = sued;
  k.cEckGeoLangGr1 = grad(west);
  k.cEckGeoBreitGr1 = grad(sued);
  k.fGeoLangGr = west;
  k.fGeoBreitGr = sued;
  k.cGeoLangGr = grad(core::GRADROUND(west));
  k.cGeoBreitGr = grad(core::GRADROUND(sued));
}

// Rows 1 to 3 and the corners, by series.
void CornerComputation::Branch::sheet() {
  auto& k = KARTENPARAMETER;
  CornerValues& v = c_._AWERTE;
  v.at(1) = std::string(series_->text);
  if (series_ == &kTk25) {
    // A point on no sheet of the register has no corners to give.
    if (k.cBlattNummer1.empty())
      return refuse("Zur Position ist keine Topographische Karte TK25 vorhanden!");
    v.at(2) = k.cBlattNummer1;
    v.at(3) = k.cBlattName1;
  } else {
    v.at(2) = series_->number(k.nBlattNummer1);
    v.at(3) = core::TKKLEINNAME(v.at(2));
    if (v.at(3).empty()) return refuse(series_->missing);
    double west = 0, sued = 0;
    core::TKECKE(v.at(2).substr(v.at(2).size() - 4), west, sued);
    k.fEckGeoLangGr1 = west;
    k.fEckGeoBreitGr1 = sued;
  }
  c_.BERECHNENECK(series_->width, series_->height);
}

void CornerComputation::BERECHNENECK(double nBreite, double nHoehe) {
  const auto& k = KARTENPARAMETER;
  const double west = k.fEckGeoLangGr1, south = k.fEckGeoBreitGr1;
  double east = west, north = south;
  core::GRAAD(east, nBreite);
  core::GRAAD(north, nHoehe);
  // South-west, south-east, north-east, north-west.
  const std::array<std::array<double, 2>, 4> corners = {{{west, south}, {east, south}, {east, north}, {west, north}}};
  CornerValues& v = _AWERTE;
  const auto set_row = [&](std::size_t row, auto text_of) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const auto [a, b] = text_of(corners[i][0], corners[i][1]);
      v.at(row, 2 * i + 1) = a;
      v.at(row, 2 * i + 2) = b;
    }
  };
  if (options_.WERT(4))
    set_row(4, [](double lon, double lat) { return std::pair{grad(lon), grad(lat)}; });
  if (options_.WERT(5))
    set_row(5, [](double lon, double lat) {
      return std::pair{zahl_text(core::GRADTODEZI(lon), 8, 5), zahl_text(core::GRADTODEZI(lat), 8, 5)};
    });
  const auto gk = [](std::uint16_t strip) {
    return [strip](double lon, double lat) {
      double r = 0, h = 0;
      core::GEOTOGK(lon, lat, r, h, strip);
      return std::pair{plain(r, 7), plain(h, 7)};
    };
  };
  const auto utm = [](std::uint16_t zone) {
    return [zone](double lon, double lat) {
      double e = 0, n = 0;
      core::GEOTOUTM(lon, lat, e, n, zone);
      return std::pair{plain(e, 8), plain(n, 7)};
    };
  };
  if (options_.WERT(6)) {
    double r = 0, h = 0;
    core::GEOTOGK(west, south, r, h);
    set_row(6, gk(static_cast<std::uint16_t>(core::STREIFEN(r))));
  }
  for (const std::uint16_t strip : std::initializer_list<std::uint16_t>{2, 3, 4})
    if (options_.WERT(5 + strip)) set_row(5u + strip, gk(strip));
  if (options_.WERT(10)) {
    double e = 0, n = 0;
    core::GEOTOUTM(west, south, e, n);
    set_row(10, utm(static_cast<std::uint16_t>(core::STREIFEN(e))));
  }
  if (options_.WERT(11)) set_row(11, utm(32));
  if (options_.WERT(12)) set_row(12, utm(33));
  if (options_.WERT(13))
    for (std::size_t i = 0; i < corners.size(); ++i) core::GEOTOMELDE(corners[i][0], corners[i][1], v.at(13, i + 1));
}

}  // namespace bx::batch
