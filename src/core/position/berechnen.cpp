#include "core/position/berechnen.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/geodesy/conversions.h"
#include "core/geodesy/notation.h"
#include "core/geodesy/strips.h"
#include "core/grid/map_series.h"
#include "core/grid/sheet_grid.h"
#include "core/lookup/lookups.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "core/register/definitions.h"
#include "core/register/globals.h"
#include "core/register/kept_per_sheet.h"
#include "core/services.h"
#include "platform/sys/numbers.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::core {

using namespace bx::platform::literals;
using platform::is_blank;
using platform::text_value;

namespace {

constexpr std::string_view kSyntaxGrad = "\nSyntax: ggmmss.z";
constexpr std::string_view kSyntaxDez = "\nSyntax: gg.zhtzhm";

const std::string kLaengeFalsch(
    "Die Geographische Länge ist zu klein, zu groß oder ungültig!"_cp);
const std::string kBreiteFalsch(
    "Die Geographische Breite ist zu klein, zu groß oder ungültig!"_cp);
const std::string kNurSechzig("Die gradielle Notation erlaubt nur 60 Minuten / Sekunden!"_cp);

std::string z7(double v) { return zahl_text(v, 7, 0); }
std::string z8(double v) { return zahl_text(v, 8, 0); }
std::string grad(double v) { return zahl_text(v, 8, 1); }
std::string dez(double v) { return zahl_text(v, 9, 6); }

// What place_from_sheet finds for the sheet in a cell of the grid (its number RRCC). It follows
// from the sheet's entry and the register alone: the answers are kept per sheet.
struct KeptPlace {
  std::string cOrtsName, cKreis, cRegBez, cBundesland, cBezugsquelle;
};
using KeptPlaces = KeptPerSheet<KeptPlace>;

KeptPlaces& kept_places() {
  static KeptPlaces kept;
  return kept;
}

// One computation: the input, the working pair A and B, and whether it still succeeds.
class Computation {
 public:
  Computation(std::string_view name, std::string_view wert1, std::string_view wert2)
      : name_(name), wert1_(wert1), wert2_(wert2) {}

  bool run();

 private:
  // Refuses the input: the hint to the user and the field in error.
  void refuse(std::string_view message, std::string_view field) {
    services().hint(message);
    cFokusFeld = field;
    ok_ = false;
  }
  // A range check of one value of the pair: refuses an empty text or a value outside [low, high].
  bool in_range(std::string_view text, double& value, double low, double high, std::string_view message,
                std::string_view field) {
    value = text_value(text);
    if (is_blank(text) || value < low || value > high) {
      refuse(message, field);
      return false;
    }
    return true;
  }

  void gauss_krueger_pair();
  void packed_pair();
  void decimal_pair();
  void utm_pair();
  void sheet_number();
  void sheet_name();
  void place_name();
  void place_id();
  void final_check();

  // Completion steps.
  void decimal();
  void gauss_krueger();
  void strip_pair();
  void strip_pair_texts();
  void utm();
  void utmref();
  const DBTK25::Entry* sheets();
  void sheets_and_place();
  void place_from_sheet(const DBTK25::Entry& sheet, std::optional<std::int32_t> cell = std::nullopt);
  void look_up_place(const DBTK25::Entry& sheet);
  void administration();
  void supply_source(const DBTK25::Entry& sheet);
  void sheet_corner();
  void place_position();

  std::string_view name_, wert1_, wert2_;
  double a_ = 0.0, b_ = 0.0;
  bool ok_ = true;
  // The state record that administration() looked up, and by which id, for the supply source.
  bool state_known_ = false;
  std::string state_id_;
  std::optional<StateEntry> state_;
};

bool Computation::run() {
  LOESCHEN();
  bool coordinates = true;
  if (name_ == "GKRECHTS" || name_ == "GKHOCH") gauss_krueger_pair();
  else if (name_ == "GEOLANGGR" || name_ == "GEOBREITGR") packed_pair();
  else if (name_ == "GEOLANGDEZ" || name_ == "GEOBREITDEZ") decimal_pair();
  else if (name_ == "UTMOST" || name_ == "UTMNORD") utm_pair();
  else {
    coordinates = false;
    if (name_ == "BLATTNUMMER") sheet_number();
    else if (name_ == "BLATTNAME") sheet_name();
    else if (name_ == "ORTSNAME") place_name();
    else if (name_ == "ORTSID") place_id();
    else {
      cFokusFeld.clear();
      ok_ = false;
    }
  }
  if (ok_ && coordinates) final_check();
  if (!ok_) LOESCHEN();
  lPositionUngueltig = !ok_;
  return ok_;
}

void Computation::gauss_krueger_pair() {
  auto& k = KARTENPARAMETER;
  if (!in_range(wert1_, a_, 50000, 9500000, "Der Gauß-Krüger-Rechtswert ist zu klein, zu groß oder ungültig!"_cp,
                "GKRECHTS"))
    return;
  if (!in_range(wert2_, b_, 0, 9800000, "Der Gauß-Krüger-Hochwert ist zu klein, zu groß oder ungültig!"_cp,
                "GKHOCH"))
    return;
  const std::string_view invalid = "Die Gauß-Krüger-Koordinaten sind ungültig!"_cp;
  double lang = 0.0, breit = 0.0;
  if (!GKNACHBARMERIKOR(a_, b_, a_, b_, k.cWestHinweis, k.fWestGkRechts, k.fWestGkHoch, k.cOstHinweis,
                        k.fOstGkRechts, k.fOstGkHoch, lang, breit))
    return refuse(invalid, name_);
  k.fGkRechts = a_;
  k.cGkRechts = z7(a_);
  k.fGkHoch = b_;
  k.cGkHoch = z7(b_);
  strip_pair_texts();
  a_ = lang;
  b_ = breit;
  if (!(a_ > 0 && b_ > 0)) return refuse(invalid, name_);
  k.fGeoLangGr = a_;
  k.fGeoBreitGr = b_;
  k.cGeoLangGr = grad(GRADROUND(a_));
  k.cGeoBreitGr = grad(GRADROUND(b_));
  decimal();
  utm();
  utmref();
  sheets_and_place();
}

void Computation::packed_pair() {
  auto& k = KARTENPARAMETER;
  if (!in_range(wert1_, a_, 0, 280000, kLaengeFalsch + std::string(kSyntaxGrad), "GEOLANGGR")) return;
  k.fGeoLangGr = GRADROUND(a_);
  k.cGeoLangGr = grad(k.fGeoLangGr);
  if (minutes_or_seconds_above_59(k.cGeoLangGr)) return refuse(kNurSechzig + std::string(kSyntaxGrad), "GEOLANGGR");
  if (!in_range(wert2_, a_, 0, 890000, kBreiteFalsch, "GEOBREITGR")) return;
  k.fGeoBreitGr = GRADROUND(a_);
  k.cGeoBreitGr = grad(k.fGeoBreitGr);
  if (minutes_or_seconds_above_59(k.cGeoBreitGr)) return refuse(kNurSechzig + std::string(kSyntaxGrad), "GEOBREITGR");
  decimal();
  gauss_krueger();
  strip_pair();
  utm();
  utmref();
  sheets_and_place();
}

void Computation::decimal_pair() {
  auto& k = KARTENPARAMETER;
  if (!in_range(wert1_, a_, 0, 28, kLaengeFalsch + std::string(kSyntaxDez), "GEOLANGDEZ")) return;
  k.fGeoLangDez = a_;
  k.cGeoLangDez = dez(a_);
  if (!in_range(wert2_, a_, 0, 89, kBreiteFalsch + std::string(kSyntaxDez), "GEOBREITDEZ")) return;
  k.fGeoBreitDez = a_;
  k.cGeoBreitDez = dez(a_);
  // The packed texts are written without GRADROUND: 9.99999 degrees read "095960.0".
  k.fGeoLangGr = DEZITOGRAD(k.fGeoLangDez);
  k.cGeoLangGr = grad(k.fGeoLangGr);
  k.fGeoBreitGr = DEZITOGRAD(k.fGeoBreitDez);
  k.cGeoBreitGr = grad(k.fGeoBreitGr);
  gauss_krueger();
  strip_pair();
  utm();
  utmref();
  sheets_and_place();
}

void Computation::utm_pair() {
  auto& k = KARTENPARAMETER;
  if (!in_range(wert1_, a_, 31200000, 35500000, "Der UTM-Rechtwert ist zu klein, zu groß oder ungültig!"_cp,
                "UTMOST"))
    return;
  k.fUtmOst = a_;
  k.cUtmOst = z8(a_);
  if (!in_range(wert2_, a_, 600, 9800000, "Der UTM-Nordwert ist zu klein, zu groß oder ungültig!"_cp,
                "UTMNORD"))
    return;
  k.fUtmNord = a_;
  k.cUtmNord = z7(a_);
  if (UTMTOGEO(k.fUtmOst, k.fUtmNord, a_, b_) != 0)
    return refuse("Die UTM-Koordinaten sind ungültig!"_cp, name_);
  k.fGeoLangGr = a_;
  k.fGeoBreitGr = b_;
  k.cGeoLangGr = grad(GRADROUND(a_));
  k.cGeoBreitGr = grad(GRADROUND(b_));
  decimal();
  utmref();
  gauss_krueger();
  strip_pair();
  sheets_and_place();
}

// Sheet number, sheet name, place name and municipality id refuse an empty input as not found:
// a search with an empty key would otherwise find the first entry of the register.
void Computation::sheet_number() {
  auto& k = KARTENPARAMETER;
  k.cBlattNummer1 = platform::all_trim(wert1_);
  const auto sheet = k.cBlattNummer1.empty() ? std::nullopt : sheet_entry(k.cBlattNummer1);
  if (!sheet || sheet->name.empty()) return refuse("Die Blattnummer ist ungültig!"_cp, name_);
  k.cBlattNummer1 = sheet->nummer;
  k.cBlattName1 = sheet->name;
  k.nBlattNummer1 = static_cast<std::int32_t>(text_value(k.cBlattNummer1));
  place_from_sheet(*sheet);
  sheet_corner();
}

void Computation::sheet_name() {
  auto& k = KARTENPARAMETER;
  k.cBlattName1 = platform::all_trim(wert1_);
  const std::string nummer = k.cBlattName1.empty() ? std::string() : NUMMERAUSNAME(k.cBlattName1);
  if (nummer.empty())
    return refuse("Zum Blattnamen konnte keine Topographische Karte gefunden werden!", name_);
  k.cBlattNummer1 = nummer;
  k.nBlattNummer1 = static_cast<std::int32_t>(text_value(nummer));
  // The name's record gives the number; its place and state come from the record of that number.
  place_from_sheet(sheet_entry(nummer).value_or(DBTK25::Entry{}));
  sheet_corner();
}

void Computation::place_name() {
  auto& k = KARTENPARAMETER;
  k.cOrtsName = platform::all_trim(wert1_);
  const std::string name = k.cOrtsName.empty() ? std::string() : GEOAUSORT(k.cOrtsName, a_, b_);
  if (name.empty()) return refuse("Zum Ortsnamen konnte keine Topographische Karte gefunden werden!", name_);
  k.cOrtsName = name;
  k.cOrtsId = IDAUSORT(k.cOrtsName);
  administration();
  place_position();
}

void Computation::place_id() {
  auto& k = KARTENPARAMETER;
  k.cOrtsId = platform::all_trim(wert1_);
  const std::string id = k.cOrtsId.empty() ? std::string() : GEOAUSID(k.cOrtsId, a_, b_);
  if (id.empty()) return refuse("Zur Gemeinde-ID konnte keine Topographische Karte gefunden werden!", name_);
  k.cOrtsId = id;
  k.cOrtsName = ORTAUSID(k.cOrtsId);
  administration();
  place_position();
}

void Computation::final_check() {
  if (coordinates_out_of_range())
    refuse("Die Koordinaten sind zu klein, zu groß oder ungültig!"_cp, name_);
}

void Computation::decimal() {
  auto& k = KARTENPARAMETER;
  k.fGeoLangDez = GRADTODEZI(k.fGeoLangGr);
  k.cGeoLangDez = dez(k.fGeoLangDez);
  k.fGeoBreitDez = GRADTODEZI(k.fGeoBreitGr);
  k.cGeoBreitDez = dez(k.fGeoBreitDez);
}

void Computation::gauss_krueger() {
  auto& k = KARTENPARAMETER;
  GEOTOGK(k.fGeoLangGr, k.fGeoBreitGr, a_, b_);
  k.fGkRechts = a_;
  k.cGkRechts = z7(a_);
  k.fGkHoch = b_;
  k.cGkHoch = z7(b_);
}

void Computation::strip_pair() {
  auto& k = KARTENPARAMETER;
  GKNACHBARMERI(a_, b_, k.cWestHinweis, k.fWestGkRechts, k.fWestGkHoch, k.cOstHinweis, k.fOstGkRechts,
                k.fOstGkHoch);
  strip_pair_texts();
}

// The texts of the strip pair. The member in the natural strip is the position itself, whose
// texts are made already.
void Computation::strip_pair_texts() {
  auto& k = KARTENPARAMETER;
  const auto text = [&k](double v, double position, const std::string& position_text) {
    return v == position ? position_text : z7(v);
  };
  k.cWestGkRechts = text(k.fWestGkRechts, k.fGkRechts, k.cGkRechts);
  k.cWestGkHoch = text(k.fWestGkHoch, k.fGkHoch, k.cGkHoch);
  k.cOstGkRechts = text(k.fOstGkRechts, k.fGkRechts, k.cGkRechts);
  k.cOstGkHoch = text(k.fOstGkHoch, k.fGkHoch, k.cGkHoch);
}

void Computation::utm() {
  auto& k = KARTENPARAMETER;
  GEOTOUTM(k.fGeoLangGr, k.fGeoBreitGr, a_, b_);
  k.fUtmOst = a_;
  k.cUtmOst = z8(a_);
  k.fUtmNord = b_;
  k.cUtmNord = z7(b_);
}

void Computation::utmref() {
  auto& k = KARTENPARAMETER;
  GEOTOMELDE(k.fGeoLangGr, k.fGeoBreitGr, k.cUtmRef);
}

// The sheets of the position; sheet 1's register entry when there is one.
const DBTK25::Entry* Computation::sheets() { return sheets_with_entry(); }

// The sheets of a coordinate position, then place, administration and supply source from sheet 1.
void Computation::sheets_and_place() {
  if (const DBTK25::Entry* sheet = sheets()) place_from_sheet(*sheet, KARTENPARAMETER.nBlattNummer1);
}

// Place, administration and supply source from sheet 1's entry. For a sheet found in its grid
// cell they are looked up at the sheet's first use only. A point on no sheet leaves them empty.
void Computation::place_from_sheet(const DBTK25::Entry& sheet, std::optional<std::int32_t> cell) {
  auto& k = KARTENPARAMETER;
  k.cOrtsId = sheet.ags_ort;
  const std::optional<std::size_t> number = cell ? KeptPlaces::number_of(*cell) : std::nullopt;
  if (!number) return look_up_place(sheet);
  KeptPlaces& kept = kept_places();
  if (const KeptPlace* place = kept.find(*number)) {
    oDbLokal->last_filter_again();  // as ORTAUSID leaves the place filter
    k.cOrtsName = place->cOrtsName;
    k.cKreis = place->cKreis;
    k.cRegBez = place->cRegBez;
    k.cBundesland = place->cBundesland;
    k.cBezugsquelle = place->cBezugsquelle;
    return;
  }
  look_up_place(sheet);
  kept.keep(*number, {k.cOrtsName, k.cKreis, k.cRegBez, k.cBundesland, k.cBezugsquelle});
}

void Computation::look_up_place(const DBTK25::Entry& sheet) {
  auto& k = KARTENPARAMETER;
  k.cOrtsName = ORTAUSID(k.cOrtsId);
  administration();
  supply_source(sheet);
}

void Computation::administration() {
  auto& k = KARTENPARAMETER;
  const std::string_view id = k.cOrtsId;
  k.cKreis = KREISAUSID(id.substr(0, kKreisIdWidth));
  k.cRegBez = REGBEZAUSID(id.substr(0, kRegBezIdWidth));
  state_id_ = id.substr(0, kLandIdWidth);
  state_ = state_entry(state_id_);
  state_known_ = true;
  k.cBundesland = state_ ? state_->name : std::string();
}

// The supply source of sheet 1's state; the state record that administration() read already
// serves when the ids agree.
void Computation::supply_source(const DBTK25::Entry& sheet) {
  auto& k = KARTENPARAMETER;
  if (sheet.ags_land.empty()) {
    k.cBezugsquelle.clear();
    return;
  }
  if (!state_known_ || state_id_ != sheet.ags_land) {
    state_id_ = sheet.ags_land;
    state_ = state_entry(state_id_);
    state_known_ = true;
  }
  k.cBezugsquelle = state_ ? state_->bezug : std::string();
}

// The position is the south-west corner of sheet 1.
void Computation::sheet_corner() {
  auto& k = KARTENPARAMETER;
  small_scale_sheets(k.nBlattNummer1, k.cTkKlein);
  const SheetCorner corner = corner_of_sheet(k.cBlattNummer1);
  k.cEckGeoLangGr1 = corner.cGeoLangGr;
  k.cEckGeoBreitGr1 = corner.cGeoBreitGr;
  k.fEckGeoLangGr1 = k.fGeoLangGr = corner.fGeoLangGr;
  k.fEckGeoBreitGr1 = k.fGeoBreitGr = corner.fGeoBreitGr;
  k.cGeoLangGr = grad(GRADROUND(corner.fGeoLangGr));
  k.cGeoBreitGr = grad(GRADROUND(corner.fGeoBreitGr));
  decimal();
  a_ = corner.fGkRechts;
  b_ = corner.fGkHoch;
  k.cEckGkRechts1 = k.cGkRechts = corner.cGkRechts;
  k.cEckGkHoch1 = k.cGkHoch = corner.cGkHoch;
  k.fEckGkRechts1 = k.fGkRechts = a_;
  k.fEckGkHoch1 = k.fGkHoch = b_;
  strip_pair();
  a_ = corner.fUtmOst;
  b_ = corner.fUtmNord;
  k.cEckUtmOst1 = k.cUtmOst = corner.cUtmOst;
  k.cEckUtmNord1 = k.cUtmNord = corner.cUtmNord;
  k.fEckUtmOst1 = k.fUtmOst = a_;
  k.fEckUtmNord1 = k.fUtmNord = b_;
  utmref();
  DREIKARTEN();
}

// Place inputs: the register's coordinates, not rounded, then everything from them; the supply
// source comes from sheet 1 once the sheets are known.
void Computation::place_position() {
  auto& k = KARTENPARAMETER;
  k.fGeoLangGr = a_;
  k.cGeoLangGr = grad(a_);
  k.fGeoBreitGr = b_;
  k.cGeoBreitGr = grad(b_);
  decimal();
  gauss_krueger();
  strip_pair();
  utm();
  utmref();
  if (const DBTK25::Entry* sheet = sheets()) supply_source(*sheet);
}

}  // namespace

bool BERECHNEN(std::string_view cName, std::string_view cWert1, std::string_view cWert2) {
  return Computation(cName, cWert1, cWert2).run();
}

bool coordinates_out_of_range() {
  const auto& k = KARTENPARAMETER;
  for (const std::string* text : {&k.cGkRechts, &k.cGkHoch, &k.cGeoLangGr, &k.cGeoBreitGr, &k.cGeoLangDez,
                                  &k.cGeoBreitDez, &k.cUtmOst, &k.cUtmNord}) {
    if (out_of_range_text(*text)) return true;
  }
  return false;
}

}  // namespace bx::core
