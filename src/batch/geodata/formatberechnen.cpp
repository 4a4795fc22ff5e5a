#include "batch/geodata/formatberechnen.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "batch/run/object_checks.h"
#include "core/geodesy/conversions.h"
#include "core/geodesy/notation.h"
#include "core/geodesy/strips.h"
#include "core/grid/map_series.h"
#include "core/grid/sheet_grid.h"
#include "core/lookup/lookups.h"
#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "core/register/globals.h"
#include "core/register/kept_per_sheet.h"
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

std::string z7(double v) { return zahl_text(v, 7, 0); }
std::string z8(double v) { return zahl_text(v, 8, 0); }
std::string grad(double v) { return zahl_text(v, 8, 1); }
std::string dez(double v) { return zahl_text(v, 9, 6); }

// The reference place of a sheet and its administration as the geodata output shows them. They
// follow from the sheet number and the register alone: the answers are kept per sheet.
struct KeptPlace {
  std::string cOrtsId, cOrtsName, cKreis, cRegBez, cBundesland;
};
using KeptPlaces = core::KeptPerSheet<KeptPlace>;

KeptPlaces& kept_places() {
  static KeptPlaces places;
  return places;
}

// text = z7(v), copied from the text of an equal value that is made already.
void z7_as(std::string& text, double v, double made, const std::string& made_text) {
  if (v == made) text = made_text;
  else text = z7(v);
}

}  // namespace

// One call: the branch of the object's type with the shared steps; the first refusal ends it.
class GeoComputation::Branch {
 public:
  Branch(const GeoComputation& owner, std::string_view wert1, std::string_view wert2)
      : o_(owner.options_), out_(owner.out_), ohne_suche_(owner._LOHNESUCHE), wert1_(wert1), wert2_(wert2) {}

  bool run(std::string_view typ);

 private:
  // The refusal: the message into the output file when WEIT4 is ticked, nothing else.
  void refuse(std::string_view message) {
    write_refusal(out_, o_, message);
    ok_ = false;
  }

  void gauss_krueger_pair();
  void packed_pair();
  void decimal_pair();
  void utm_pair();
  void tk25_number();
  void smaller_number();
  void smaller_number_tail();
  void tk25_name();
  void smaller_name();
  void place_name();
  void place_id();
  void place_tail();
  void final_check();

  void decimal_from_packed();
  void gauss_krueger_from_geographic();
  void strip_pair(double rechts, double hoch);
  void strip_pair_texts();
  void utm_from_geographic();
  void utmref();
  void point_look_ups();
  void place_group_of_sheet();
  void administration();
  void smaller_sheets(std::int32_t n);
  void sheet_corner(const std::string& nummer);

  const GeoOptions& o_;
  OutputFile& out_;
  const bool ohne_suche_;
  std::string wert1_, wert2_;
  double lon_ = 0, lat_ = 0;
  bool ok_ = true;
};

bool GeoComputation::FORMATBERECHNEN(std::string_view cTyp, std::string_view cWert1, std::string_view cWert2) {
  return Branch(*this, cWert1, cWert2).run(cTyp);
}

bool GeoComputation::Branch::run(std::string_view t) {
  core::LOESCHEN();
  if (t == "GKRECHTS" || t == "GKHOCH") gauss_krueger_pair();
  else if (t == "GEOLANGGR" || t == "GEOBREITGR") packed_pair();
  else if (t == "GEOLANGDEZ" || t == "GEOBREITDEZ") decimal_pair();
  else if (t == "UTMOST" || t == "UTMNORD") utm_pair();
  else if (t == "BLATTNUMMER_TK25") tk25_number();
  else if (t == "BLATTNUMMER_TK50" || t == "BLATTNUMMER_TK100" || t == "BLATTNUMMER_TK200") smaller_number();
  else if (t == "BLATTNAME_TK25") tk25_name();
  else if (t == "BLATTNAME_TK50" || t == "BLATTNAME_TK100" || t == "BLATTNAME_TK200") smaller_name();
  else if (t == "ORTSNAME") place_name();
  else if (t == "ORTSID") place_id();
  else return false;
  if (ok_) final_check();
  return ok_;
}

// ---- branches ----

void GeoComputation::Branch::gauss_krueger_pair() {
  auto& k = KARTENPARAMETER;
  double r = 0, h = 0;
  if (const std::string_view m = read_gauss_krueger_pair(wert1_, wert2_, r, h); !m.empty()) return refuse(m);
  double rk = 0, hk = 0;
  if (!core::GKNACHBARMERIKORDATEI(r, h, rk, hk, k.fWestGkRechts, k.fWestGkHoch, k.fOstGkRechts, k.fOstGkHoch,
                                   o_.strip_pair(), lon_, lat_))
    return refuse(meldung::kGkUngueltig);
  k.fGkRechtsOrig = r;
  k.cGkRechtsOrig = z7(r);
  k.fGkHochOrig = h;
  k.cGkHochOrig = z7(h);
  k.fGkRechts = rk;
  z7_as(k.cGkRechts, rk, r, k.cGkRechtsOrig);
  k.fGkHoch = hk;
  z7_as(k.cGkHoch, hk, h, k.cGkHochOrig);
  if (o_.strip_pair()) strip_pair_texts();
  if (lon_ < 0 || lat_ < 0) return refuse(meldung::kGkUngueltig);
  k.fGeoLangGr = lon_;
  k.cGeoLangGr = grad(core::GRADROUND(lon_));
  k.fGeoBreitGr = lat_;
  k.cGeoBreitGr = grad(core::GRADROUND(lat_));
  decimal_from_packed();
  utm_from_geographic();
  utmref();
  point_look_ups();
}

void GeoComputation::Branch::packed_pair() {
  auto& k = KARTENPARAMETER;
  const std::string_view sixty = "Die gradielle Notation erlaubt nur 60 Minuten bzw. 60 Sekunden! [ggmmss.z]";
  if (const std::string_view m = read_packed_pair(wert1_, wert2_, sixty); !m.empty()) return refuse(m);
  decimal_from_packed();
  gauss_krueger_from_geographic();
  strip_pair(k.fGkRechts, k.fGkHoch);
  utm_from_geographic();
  utmref();
  point_look_ups();
}

void GeoComputation::Branch::decimal_pair() {
  auto& k = KARTENPARAMETER;
  if (const std::string_view m = read_decimal_pair(wert1_, wert2_); !m.empty()) return refuse(m);
  gauss_krueger_from_geographic();
  strip_pair(k.fGkRechts, k.fGkHoch);
  utm_from_geographic();
  utmref();
  point_look_ups();
}

void GeoComputation::Branch::utm_pair() {
  auto& k = KARTENPARAMETER;
  if (const std::string_view m = read_utm_pair(wert1_, wert2_); !m.empty()) return refuse(m);
  if (core::UTMTOGEO(k.fUtmOst, k.fUtmNord, lon_, lat_) != 0)
    return refuse(meldung::kUtmUngueltig);
  k.fGeoLangGr = lon_;
  k.cGeoLangGr = grad(core::GRADROUND(lon_));
  k.fGeoBreitGr = lat_;
  k.cGeoBreitGr = grad(core::GRADROUND(lat_));
  decimal_from_packed();
  utmref();
  gauss_krueger_from_geographic();
  strip_pair(k.fGkRechts, k.fGkHoch);
  point_look_ups();
}

void GeoComputation::Branch::tk25_number() {
  auto& k = KARTENPARAMETER;
  k.cBlattNummer1 = platform::all_trim(wert1_);
  if (k.cBlattNummer1.size() < 4)
    return refuse(meldung::kTk25Stellen);
  k.nBlattNummer1 = static_cast<std::int32_t>(text_value(k.cBlattNummer1));
  const std::string name = core::NAMEAUSNUMMER(k.cBlattNummer1);
  if (name.empty()) return refuse(meldung::kTk25Ungueltig);
  k.cBlattName1 = name;
  place_group_of_sheet();
  smaller_sheets(k.nBlattNummer1);
  sheet_corner(k.cBlattNummer1);
  if (o_.WERT(9)) core::DREIKARTEN();
}

// Number of a TK50, TK100 or TK200 sheet: cWert2 the whole number, cWert1 its four digits.
void GeoComputation::Branch::smaller_number() {
  wert2_ = platform::cp1252_upper(platform::all_trim(wert1_));
  wert1_ = wert2_.size() > 4 ? wert2_.substr(wert2_.size() - 4) : wert2_;
  if (wert1_.size() < 4) return refuse(meldung::kKleinStellen);
  if (core::TKKLEINNAME(wert2_).empty()) return refuse(meldung::kKleinUngueltig);
  smaller_number_tail();
}

// The four digits taken as a TK25 number: its sheet when the register has it, and in any case
// the position of that grid cell's south-west corner.
void GeoComputation::Branch::smaller_number_tail() {
  auto& k = KARTENPARAMETER;
  const std::string name = core::NAMEAUSNUMMER(wert1_);
  if (!name.empty()) {
    k.cBlattNummer1 = wert1_;
    k.nBlattNummer1 = static_cast<std::int32_t>(text_value(wert1_));
    k.cBlattName1 = name;
    place_group_of_sheet();
  }
  smaller_sheets(static_cast<std::int32_t>(text_value(wert1_)));
  sheet_corner(wert1_);
  if (!name.empty() && o_.WERT(9)) core::DREIKARTEN();
}

void GeoComputation::Branch::tk25_name() {
  auto& k = KARTENPARAMETER;
  k.cBlattName1 = platform::all_trim(wert1_);
  const std::string nummer = k.cBlattName1.empty() ? std::string() : core::NUMMERAUSNAME(k.cBlattName1);
  if (nummer.empty()) return refuse(meldung::kTk25Name);
  k.cBlattNummer1 = nummer;
  k.nBlattNummer1 = static_cast<std::int32_t>(text_value(nummer));
  place_group_of_sheet();
  smaller_sheets(k.nBlattNummer1);
  sheet_corner(k.cBlattNummer1);
  if (o_.WERT(9)) core::DREIKARTEN();
}

// Name of a TK50, TK100 or TK200 sheet: the prefix before the first "_", the name behind it. An
// empty name is not searched for (it would find the series' first sheet).
void GeoComputation::Branch::smaller_name() {
  const std::string line = platform::all_trim(wert1_);
  const auto p = line.find('_');
  wert2_ = line.substr(0, p);
  const std::string name = p == std::string::npos ? std::string() : line.substr(p + 1);
  const std::string nummer = is_blank(name) ? std::string() : core::TKKLEINNUMMER(name, wert2_);
  if (nummer.empty()) return refuse(meldung::kKleinName);
  wert1_ = nummer.size() > 4 ? nummer.substr(nummer.size() - 4) : nummer;
  smaller_number_tail();
}

// A place name is found among the places that the run's filter admits (main places). An empty
// name is not searched for (it would find the first place of the register).
void GeoComputation::Branch::place_name() {
  auto& k = KARTENPARAMETER;
  k.cOrtsName = platform::all_trim(wert1_);
  const std::string name = k.cOrtsName.empty() ? std::string() : core::GEOAUSORT(k.cOrtsName, lon_, lat_);
  if (name.empty()) return refuse(meldung::kOrtsname);
  k.cOrtsName = name;
  k.cOrtsId = core::IDAUSORT(k.cOrtsName);
  administration();
  place_tail();
}

void GeoComputation::Branch::place_id() {
  auto& k = KARTENPARAMETER;
  k.cOrtsId = platform::all_trim(wert1_);
  const std::string id = k.cOrtsId.empty() ? std::string() : core::GEOAUSID(k.cOrtsId, lon_, lat_);
  if (id.empty()) return refuse(meldung::kGemeindeId);
  k.cOrtsId = id;
  k.cOrtsName = core::ORTAUSID(k.cOrtsId);
  administration();
  place_tail();
}

// The stored coordinates of the place, unrounded, and everything from them; the sheets only when
// a sheet or place value is chosen, keeping the place found.
void GeoComputation::Branch::place_tail() {
  auto& k = KARTENPARAMETER;
  k.fGeoLangGr = lon_;
  k.cGeoLangGr = grad(lon_);
  k.fGeoBreitGr = lat_;
  k.cGeoBreitGr = grad(lat_);
  decimal_from_packed();
  gauss_krueger_from_geographic();
  strip_pair(k.fGkRechts, k.fGkHoch);
  utm_from_geographic();
  utmref();
  if (!ohne_suche_) core::VIERKARTEN(o_.WERT(9));
}

// A negative value or one too wide for its text refuses the object.
void GeoComputation::Branch::final_check() {
  if (core::coordinates_out_of_range()) refuse(meldung::kKoordinaten);
}

// ---- shared steps ----

void GeoComputation::Branch::decimal_from_packed() {
  auto& k = KARTENPARAMETER;
  k.fGeoLangDez = core::GRADTODEZI(k.fGeoLangGr);
  k.cGeoLangDez = dez(k.fGeoLangDez);
  k.fGeoBreitDez = core::GRADTODEZI(k.fGeoBreitGr);
  k.cGeoBreitDez = dez(k.fGeoBreitDez);
}

void GeoComputation::Branch::gauss_krueger_from_geographic() {
  auto& k = KARTENPARAMETER;
  double r = 0, h = 0;
  core::GEOTOGK(k.fGeoLangGr, k.fGeoBreitGr, r, h);
  k.fGkRechts = k.fGkRechtsOrig = r;
  k.cGkRechts = k.cGkRechtsOrig = z7(r);
  k.fGkHoch = k.fGkHochOrig = h;
  k.cGkHoch = k.cGkHochOrig = z7(h);
}

void GeoComputation::Branch::strip_pair(double rechts, double hoch) {
  if (!o_.strip_pair()) return;
  auto& k = KARTENPARAMETER;
  core::GKNACHBARMERIDATEI(rechts, hoch, k.fWestGkRechts, k.fWestGkHoch, k.fOstGkRechts, k.fOstGkHoch);
  strip_pair_texts();
}

// The member of the pair in the position's own strip is the position, whose texts are made.
void GeoComputation::Branch::strip_pair_texts() {
  auto& k = KARTENPARAMETER;
  z7_as(k.cWestGkRechts, k.fWestGkRechts, k.fGkRechts, k.cGkRechts);
  z7_as(k.cWestGkHoch, k.fWestGkHoch, k.fGkHoch, k.cGkHoch);
  z7_as(k.cOstGkRechts, k.fOstGkRechts, k.fGkRechts, k.cGkRechts);
  z7_as(k.cOstGkHoch, k.fOstGkHoch, k.fGkHoch, k.cGkHoch);
}

void GeoComputation::Branch::utm_from_geographic() {
  auto& k = KARTENPARAMETER;
  double e = 0, n = 0;
  core::GEOTOUTM(k.fGeoLangGr, k.fGeoBreitGr, e, n);
  k.fUtmOst = e;
  k.cUtmOst = z8(e);
  k.fUtmNord = n;
  k.cUtmNord = z7(n);
}

void GeoComputation::Branch::utmref() {
  if (!o_.WERT(13)) return;
  auto& k = KARTENPARAMETER;
  core::GEOTOMELDE(k.fGeoLangGr, k.fGeoBreitGr, k.cUtmRef);
}

void GeoComputation::Branch::point_look_ups() {
  if (ohne_suche_) return;
  core::VIERKARTEN(o_.WERT(9));
  place_group_of_sheet();
}

// The reference place of sheet 1 and its administration. A point on no sheet keeps them empty
// (a search with an empty number would find the register's first sheet). The supply source is
// not looked up: no value of the geodata output shows it. A sheet seen before takes the place kept
// then, leaving the place filter as ORTAUSID leaves it.
void GeoComputation::Branch::place_group_of_sheet() {
  auto& k = KARTENPARAMETER;
  if (k.cBlattNummer1.empty()) return;
  // Only numbers of four digits are kept.
  const std::optional<std::size_t> number = KeptPlaces::number_of(k.cBlattNummer1);
  KeptPlaces& places = kept_places();
  if (const KeptPlace* kept = number ? places.find(*number) : nullptr) {
    k.cOrtsId = kept->cOrtsId;
    k.cOrtsName = kept->cOrtsName;
    k.cKreis = kept->cKreis;
    k.cRegBez = kept->cRegBez;
    k.cBundesland = kept->cBundesland;
    if (!k.cOrtsId.empty()) core::oDbLokal->last_filter_again();
    return;
  }
  k.cOrtsId = core::IDAUSNUMMER(k.cBlattNummer1);
  k.cOrtsName = k.cOrtsId.empty() ? std::string() : core::ORTAUSID(k.cOrtsId);
  administration();
  if (number) places.keep(*number, {k.cOrtsId, k.cOrtsName, k.cKreis, k.cRegBez, k.cBundesland});
}

void GeoComputation::Branch::administration() {
  auto& k = KARTENPARAMETER;
  if (k.cOrtsId.empty()) return;
  const std::string_view id = k.cOrtsId;
  k.cKreis = core::KREISAUSID(id.substr(0, 5));
  k.cRegBez = core::REGBEZAUSID(id.substr(0, 3));
  k.cBundesland = core::LANDAUSID(id.substr(0, 2));
}

void GeoComputation::Branch::smaller_sheets(std::int32_t n) {
  KARTENPARAMETER.cTkKlein = core::TK50(n) + "  " + core::TK100(n) + "  " + core::TK200(n);
}

// The sheet's south-west corner is the position: the corner texts unrounded, the position texts
// rounded.
void GeoComputation::Branch::sheet_corner(const std::string& nummer) {
  auto& k = KARTENPARAMETER;
  double west = 0, sued = 0;
  core::TKECKE(nummer, west, sued);
  k.cEckGeoLangGr1 = grad(west);
  k.cEckGeoBreitGr1 = grad(sued);
  k.fEckGeoLangGr1 = k.fGeoLangGr = west;
  k.fEckGeoBreitGr1 = k.fGeoBreitGr = sued;
  k.cGeoLangGr = grad(core::GRADROUND(west));
  k.cGeoBreitGr = grad(core::GRADROUND(sued));
  decimal_from_packed();
  double r = 0, h = 0;
  core::GEOTOGK(k.fEckGeoLangGr1, k.fEckGeoBreitGr1, r, h);
  k.fEckGkRechts1 = k.fGkRechts = k.fGkRechtsOrig = r;
  k.cEckGkRechts1 = k.cGkRechts = k.cGkRechtsOrig = z7(r);
  k.fEckGkHoch1 = k.fGkHoch = k.fGkHochOrig = h;
  k.cEckGkHoch1 = k.cGkHoch = k.cGkHochOrig = z7(h);
  strip_pair(r, h);
  double e = 0, n = 0;
  core::GEOTOUTM(k.fGeoLangGr, k.fGeoBreitGr, e, n);
  k.fEckUtmOst1 = k.fUtmOst = e;
  k.cEckUtmOst1 = k.cUtmOst = z8(e);
  k.fEckUtmNord1 = k.fUtmNord = n;
  k.cEckUtmNord1 = k.cUtmNord = z7(n);
  utmref();
}

}  // namespace bx::batch
