#include "core/position/position_computation.h"

#include <cstddef>
#include <cstring>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/current_position/number_text.h"
#include "core/geodesy/conversions.h"
#include "core/geodesy/notation.h"
#include "core/geodesy/strips.h"
#include "core/grid/map_series.h"
#include "core/grid/sheet_grid.h"
#include "core/lookup/lookups.h"
#include "core/register/definitions.h"
#include "core/register/globals.h"
#include "core/register/kept_per_sheet.h"
#include "core/register/open_close.h"
#include "platform/sys/numbers.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::core {

using platform::is_blank;
using platform::text_value;

namespace {

// The number texts of the record, written into its texts, which keep their memory.
void z7(std::string& text, double v) { zahl_text(v, 7, 0, text); }
void z8(std::string& text, double v) { zahl_text(v, 8, 0, text); }
void grad(std::string& text, double v) { zahl_text(v, 8, 1, text); }
void dez(std::string& text, double v) { zahl_text(v, 9, 6, text); }

std::int32_t whole_value(std::string_view text) { return static_cast<std::int32_t>(text_value(text)); }

// The last four characters of a sheet number ("L5924" gives "5924"), the whole of a shorter one.
std::string last_four(const std::string& nummer) {
  return nummer.size() > 4 ? nummer.substr(nummer.size() - 4) : nummer;
}

// The texts of the kept places, each kept once while the register stays open. The 3,000 sheets
// share a few hundred counties, districts, states and supply sources: kept once, those texts stay
// in the processor's cache, where a copy per sheet would be fetched from memory at every sheet.
class KeptTexts {
 public:
  const std::string* keep(std::string_view text) {
    if (generation_ != register_generation()) {
      texts_.clear();
      generation_ = register_generation();
    }
    return &*texts_.insert(std::string(text)).first;  // a node's address stays
  }

 private:
  std::uint64_t generation_ = ~std::uint64_t{0};
  std::unordered_set<std::string> texts_;
};

// The reference place of a sheet with its administration and supply source. They follow from
// the sheet's register entry alone: the answers are kept per sheet while the register is open.
struct KeptPlace {
  const std::string *cOrtsName, *cKreis, *cRegBez, *cBundesland, *cBezugsquelle;
};
using KeptPlaces = KeptPerSheet<KeptPlace>;

// The places and their texts, forgotten together when the register is opened or closed.
struct KeptPlacesAndTexts {
  KeptPlaces places;
  KeptTexts texts;
};

KeptPlacesAndTexts& kept_places() {
  static KeptPlacesAndTexts kept;
  return kept;
}

// One call: the input, its options, the record it fills and the first refusal.
class Computation {
 public:
  Computation(const PositionInput& input, const PositionOptions& options, Kartenparameter& record)
      : in_(input), o_(options), k_(record) {}

  // The whole computation, or for a coordinate input its point alone (no register read).
  PositionOutcome run(bool with_point_sheets);
  // The register's part of a coordinate input's computation, on a record that holds its point.
  void point_sheets();

 private:
  bool refuse(Refusal why) {
    outcome_.refusal = why;
    return false;
  }
  // Reads a value of the input: false (refused with `why`) when the text is blank or the value
  // lies outside [low, high].
  bool in_range(std::string_view text, double& value, double low, double high, Refusal why) {
    value = text_value(text);
    if (is_blank(text) || value < low || value > high) return refuse(why);
    return true;
  }

  void gauss_krueger_pair();
  void packed_pair();
  void decimal_pair();
  void utm_pair();
  void tk25_number();
  void tk25_name();
  void smaller_number();
  void smaller_name();
  void smaller_sheet(const std::string& digits);
  void place(bool by_id);
  void final_check();

  void geographic_rounded(double lon, double lat);
  void from_geographic(bool with_decimal);
  void decimal();
  void gauss_krueger();
  void strip_pair(double rechts, double hoch);
  void strip_pair_texts();
  void utm();
  void utmref_of_position();
  void utmref_of_entered(double ost, double nord);
  const DBTK25::Entry* sheets_of_position();
  void place_of_sheet(const DBTK25::Entry& sheet);
  void administration();
  void supply_source(std::string_view land);
  void sheet_corner(const std::string& nummer, std::int32_t n, bool with_further_sheets);

  const PositionInput& in_;  // the call's arguments: the object is made and used within one call
  const PositionOptions& o_;
  Kartenparameter& k_;
  PositionOutcome outcome_;
  // The state record that administration() read, and by which id, for the supply source.
  std::optional<std::string> state_id_;
  std::optional<StateEntry> state_;
  // The position rounded to a tenth of a second by geographic_rounded(), with the values it was
  // rounded from: the sheets are searched at that point, which is not rounded twice.
  struct Rounded {
    double from_lang, from_breit, lang, breit;
  };
  std::optional<Rounded> rounded_;
};

PositionOutcome Computation::run(bool with_point_sheets) {
  LOESCHEN(k_);
  bool coordinates = true;
  switch (in_.kind) {
    case InputKind::gauss_krueger: gauss_krueger_pair(); break;
    case InputKind::packed: packed_pair(); break;
    case InputKind::decimal: decimal_pair(); break;
    case InputKind::utm: utm_pair(); break;
    case InputKind::sheet_number:
      coordinates = false;
      if (in_.series == Series::tk25) tk25_number();
      else smaller_number();
      break;
    case InputKind::sheet_name:
      coordinates = false;
      if (in_.series == Series::tk25) tk25_name();
      else smaller_name();
      break;
    case InputKind::place_name:
    case InputKind::place_id:
      coordinates = false;
      place(in_.kind == InputKind::place_id);
      break;
  }
  // A point's sheets, place and administration come from the register.
  if (outcome_.ok() && coordinates && with_point_sheets) point_sheets();
  if (outcome_.ok() && (coordinates || !o_.interactive)) final_check();
  return outcome_;
}

// ---- inputs ----

void Computation::gauss_krueger_pair() {
  auto& k = k_;
  double r = 0, h = 0;
  if (!in_range(in_.first, r, 50000, 9500000, Refusal::gk_easting)) return;
  if (!in_range(in_.second, h, 0, 9800000, Refusal::gk_northing)) return;
  NaturalStrip strip;
  if (!into_natural_strip(r, h, o_.strip_pair, strip)) {
    refuse(Refusal::gk_invalid);
    return;
  }
  outcome_.moved_into_strip = strip.moved;
  if (o_.entered_pair) {
    k.fGkRechtsOrig = r;
    z7(k.cGkRechtsOrig, r);
    k.fGkHochOrig = h;
    z7(k.cGkHochOrig, h);
  }
  k.fGkRechts = strip.rechts;
  if (strip.rechts == r && o_.entered_pair) k.cGkRechts = k.cGkRechtsOrig;
  else z7(k.cGkRechts, strip.rechts);
  k.fGkHoch = strip.hoch;
  if (strip.hoch == h && o_.entered_pair) k.cGkHoch = k.cGkHochOrig;
  else z7(k.cGkHoch, strip.hoch);
  if (o_.strip_pair) {
    k.fWestGkRechts = strip.west_rechts;
    k.fWestGkHoch = strip.west_hoch;
    k.fOstGkRechts = strip.ost_rechts;
    k.fOstGkHoch = strip.ost_hoch;
    if (o_.strip_labels) {
      k.cWestHinweis = strip.west_hinweis;
      k.cOstHinweis = strip.ost_hinweis;
    }
    strip_pair_texts();
  }
  // The mask wants a position strictly east of Greenwich and north of the equator.
  const bool invalid = o_.interactive ? !(strip.lang > 0 && strip.breit > 0) : strip.lang < 0 || strip.breit < 0;
  if (invalid) {
    refuse(Refusal::gk_invalid);
    return;
  }
  geographic_rounded(strip.lang, strip.breit);
  if (o_.full_position) {
    decimal();
    utm();
    utmref_of_position();
  }
}

void Computation::packed_pair() {
  auto& k = k_;
  double x = 0, y = 0;
  if (!in_range(in_.first, x, 0, 280000, Refusal::longitude_packed)) return;
  k.fGeoLangGr = GRADROUND(x);
  grad(k.cGeoLangGr, k.fGeoLangGr);
  if (minutes_or_seconds_above_59(k.cGeoLangGr)) {
    refuse(Refusal::longitude_sixty);
    return;
  }
  if (!in_range(in_.second, y, 0, 890000, Refusal::latitude_packed)) return;
  k.fGeoBreitGr = GRADROUND(y);
  grad(k.cGeoBreitGr, k.fGeoBreitGr);
  if (minutes_or_seconds_above_59(k.cGeoBreitGr)) {
    refuse(Refusal::latitude_sixty);
    return;
  }
  from_geographic(true);
}

void Computation::decimal_pair() {
  auto& k = k_;
  double x = 0, y = 0;
  if (!in_range(in_.first, x, 0, 28, Refusal::longitude_decimal)) return;
  k.fGeoLangDez = x;
  dez(k.cGeoLangDez, x);
  if (!in_range(in_.second, y, 0, 89, Refusal::latitude_decimal)) return;
  k.fGeoBreitDez = y;
  dez(k.cGeoBreitDez, y);
  // The packed texts are written without GRADROUND: 9.99999 degrees read "095960.0".
  k.fGeoLangGr = DEZITOGRAD(x);
  grad(k.cGeoLangGr, k.fGeoLangGr);
  k.fGeoBreitGr = DEZITOGRAD(y);
  grad(k.cGeoBreitGr, k.fGeoBreitGr);
  from_geographic(false);
}

// The UTM values stay those entered.
void Computation::utm_pair() {
  auto& k = k_;
  double e = 0, n = 0;
  if (!in_range(in_.first, e, 31200000, 35500000, Refusal::utm_easting)) return;
  k.fUtmOst = e;
  z8(k.cUtmOst, e);
  if (!in_range(in_.second, n, 600, 9800000, Refusal::utm_northing)) return;
  k.fUtmNord = n;
  z7(k.cUtmNord, n);
  double lon = 0, lat = 0;
  if (UTMTOGEO(e, n, lon, lat) != 0) {
    refuse(Refusal::utm_invalid);
    return;
  }
  geographic_rounded(lon, lat);
  if (o_.full_position) {
    decimal();
    utmref_of_entered(e, n);
    gauss_krueger();
    strip_pair(k.fGkRechts, k.fGkHoch);
  }
}

// Sheet number, sheet name, place name and municipality id refuse an empty input as not found:
// a search with an empty key would otherwise find the first entry of the register.
void Computation::tk25_number() {
  auto& k = k_;
  k.cBlattNummer1 = platform::all_trim(in_.first);
  if (!o_.interactive && k.cBlattNummer1.size() < 4) {
    refuse(Refusal::sheet_number_short);
    return;
  }
  const auto sheet = k.cBlattNummer1.empty() ? std::nullopt : sheet_entry(k.cBlattNummer1);
  if (!sheet || sheet->name.empty()) {
    refuse(Refusal::sheet_number_unknown);
    return;
  }
  // The mask shows the register's number; a control file's number stays as written.
  if (o_.interactive) k.cBlattNummer1 = sheet->nummer;
  k.cBlattName1 = sheet->name;
  k.nBlattNummer1 = whole_value(k.cBlattNummer1);
  if (o_.place) place_of_sheet(*sheet);
  sheet_corner(k.cBlattNummer1, k.nBlattNummer1, true);
}

void Computation::tk25_name() {
  auto& k = k_;
  k.cBlattName1 = platform::all_trim(in_.first);
  const std::string nummer = k.cBlattName1.empty() ? std::string() : NUMMERAUSNAME(k.cBlattName1);
  if (nummer.empty()) {
    refuse(Refusal::sheet_name_unknown);
    return;
  }
  k.cBlattNummer1 = nummer;
  k.nBlattNummer1 = whole_value(nummer);
  // The name's record gives the number; its place and state come from the record of that number.
  if (o_.place) place_of_sheet(sheet_entry(nummer).value_or(DBTK25::Entry{}));
  sheet_corner(k.cBlattNummer1, k.nBlattNummer1, true);
}

// A TK50, TK100 or TK200 number ("L5924"): the register must hold it.
void Computation::smaller_number() {
  const std::string whole = platform::cp1252_upper(platform::all_trim(in_.first));
  if (whole.size() < 4) {
    refuse(Refusal::sheet_number_short);
    return;
  }
  if (TKKLEINNAME(whole).empty()) {
    refuse(Refusal::sheet_number_unknown);
    return;
  }
  smaller_sheet(last_four(whole));
}

// A TK50, TK100 or TK200 name: the prefix before the first "_", the name behind it. An empty
// name is not searched for (it would find the series' first sheet).
void Computation::smaller_name() {
  const std::string line = platform::all_trim(in_.first);
  const auto p = line.find('_');
  const std::string name = p == std::string::npos ? std::string() : line.substr(p + 1);
  const std::string nummer = is_blank(name) ? std::string() : TKKLEINNUMMER(name, line.substr(0, p));
  if (nummer.empty()) {
    refuse(Refusal::sheet_name_unknown);
    return;
  }
  smaller_sheet(last_four(nummer));
}

// The smaller sheet's four digits taken as a TK25 number: the position is that grid cell's
// south-west corner, and sheet 1 the TK25 sheet there when the register has one.
void Computation::smaller_sheet(const std::string& digits) {
  auto& k = k_;
  std::optional<DBTK25::Entry> sheet;
  if (o_.corner_sheet) {
    sheet = sheet_entry(digits);
    if (sheet && sheet->name.empty()) sheet.reset();
    if (sheet) {
      k.cBlattNummer1 = digits;
      k.nBlattNummer1 = whole_value(digits);
      k.cBlattName1 = sheet->name;
      if (o_.place) place_of_sheet(*sheet);
    }
  } else {
    k.cBlattNummer1 = digits;
    k.nBlattNummer1 = whole_value(digits);
  }
  sheet_corner(digits, whole_value(digits), sheet.has_value());
}

// A place among those the place filter admits, or a municipality.
void Computation::place(bool by_id) {
  auto& k = k_;
  std::string& key = by_id ? k.cOrtsId : k.cOrtsName;
  key = platform::all_trim(in_.first);
  double lon = 0, lat = 0;
  const std::string found = key.empty() ? std::string() : by_id ? GEOAUSID(key, lon, lat) : GEOAUSORT(key, lon, lat);
  if (found.empty()) {
    refuse(by_id ? Refusal::place_id_unknown : Refusal::place_name_unknown);
    return;
  }
  if (o_.place) {
    if (by_id) {
      k.cOrtsId = found;
      k.cOrtsName = ORTAUSID(k.cOrtsId);
    } else {
      k.cOrtsName = found;
      k.cOrtsId = IDAUSORT(k.cOrtsName);
    }
    if (o_.interactive || !k.cOrtsId.empty()) administration();
  }
  // The register's coordinates, not rounded.
  k.fGeoLangGr = lon;
  grad(k.cGeoLangGr, lon);
  k.fGeoBreitGr = lat;
  grad(k.cGeoBreitGr, lat);
  from_geographic(true);
  // The sheets of the place; the place found stays, the supply source comes from sheet 1.
  if (!o_.point_sheets) return;
  const DBTK25::Entry* sheet = sheets_of_position();
  if (sheet && o_.supply_source) supply_source(sheet->ags_land);
}

// A negative value or one too wide for its text refuses the position.
void Computation::final_check() {
  const auto& k = k_;
  bool out = out_of_range_text(k.cGeoLangGr) || out_of_range_text(k.cGeoBreitGr);
  if (!o_.final_check_point_only) {
    for (const std::string* text :
         {&k.cGkRechts, &k.cGkHoch, &k.cGeoLangDez, &k.cGeoBreitDez, &k.cUtmOst, &k.cUtmNord})
      out = out || out_of_range_text(*text);
  }
  if (out) refuse(Refusal::coordinates);
}

// ---- shared steps ----

// A converted point: the numbers unrounded, the texts rounded to a tenth of a second.
void Computation::geographic_rounded(double lon, double lat) {
  rounded_ = Rounded{lon, lat, GRADROUND(lon), GRADROUND(lat)};
  k_.fGeoLangGr = lon;
  grad(k_.cGeoLangGr, rounded_->lang);
  k_.fGeoBreitGr = lat;
  grad(k_.cGeoBreitGr, rounded_->breit);
}

// The rest of the position from its geographic point, when the full position is wanted: decimal
// degrees (unless the input gave them), Gauß-Krüger, the strip pair, UTM and UTMref.
void Computation::from_geographic(bool with_decimal) {
  if (!o_.full_position) return;
  if (with_decimal) decimal();
  gauss_krueger();
  strip_pair(k_.fGkRechts, k_.fGkHoch);
  utm();
  utmref_of_position();
}

void Computation::decimal() {
  auto& k = k_;
  k.fGeoLangDez = GRADTODEZI(k.fGeoLangGr);
  dez(k.cGeoLangDez, k.fGeoLangDez);
  k.fGeoBreitDez = GRADTODEZI(k.fGeoBreitGr);
  dez(k.cGeoBreitDez, k.fGeoBreitDez);
}

void Computation::gauss_krueger() {
  auto& k = k_;
  GEOTOGK(k.fGeoLangGr, k.fGeoBreitGr, k.fGkRechts, k.fGkHoch);
  z7(k.cGkRechts, k.fGkRechts);
  z7(k.cGkHoch, k.fGkHoch);
  if (o_.entered_pair) {
    k.fGkRechtsOrig = k.fGkRechts;
    k.cGkRechtsOrig = k.cGkRechts;
    k.fGkHochOrig = k.fGkHoch;
    k.cGkHochOrig = k.cGkHoch;
  }
}

void Computation::strip_pair(double rechts, double hoch) {
  if (!o_.strip_pair) return;
  auto& k = k_;
  if (o_.strip_labels)
    GKNACHBARMERI(rechts, hoch, k.cWestHinweis, k.fWestGkRechts, k.fWestGkHoch, k.cOstHinweis, k.fOstGkRechts,
                  k.fOstGkHoch);
  else
    GKNACHBARMERIDATEI(rechts, hoch, k.fWestGkRechts, k.fWestGkHoch, k.fOstGkRechts, k.fOstGkHoch);
  strip_pair_texts();
}

// The texts of the strip pair. The member in the natural strip is the position itself, whose
// texts are made already.
void Computation::strip_pair_texts() {
  auto& k = k_;
  const auto text = [](std::string& to, double v, double position, const std::string& position_text) {
    if (v == position) to = position_text;
    else z7(to, v);
  };
  text(k.cWestGkRechts, k.fWestGkRechts, k.fGkRechts, k.cGkRechts);
  text(k.cWestGkHoch, k.fWestGkHoch, k.fGkHoch, k.cGkHoch);
  text(k.cOstGkRechts, k.fOstGkRechts, k.fGkRechts, k.cGkRechts);
  text(k.cOstGkHoch, k.fOstGkHoch, k.fGkHoch, k.cGkHoch);
}

void Computation::utm() {
  auto& k = k_;
  GEOTOUTM(k.fGeoLangGr, k.fGeoBreitGr, k.fUtmOst, k.fUtmNord);
  z8(k.cUtmOst, k.fUtmOst);
  z7(k.cUtmNord, k.fUtmNord);
}

// UTMref of the position from its UTM values, which GEOTOUTM made of its geographic position:
// the same text as GEOTOMELDE of that position, without converting it again.
void Computation::utmref_of_position() {
  if (!o_.utmref) return;
  utmref_of_utm(k_.fUtmOst, k_.fUtmNord, k_.cUtmRef);
}

// UTMref of an entered UTM pair from its zone, easting and northing as entered: its digits are
// the entered metres. Converted to geographic and back, a whole metre can come back a fraction
// below itself and lose its last digit to the truncation. A pair that has no UTMref in its own
// zone (more than 400 km from the zone's meridian) gets the one of its geographic position.
void Computation::utmref_of_entered(double ost, double nord) {
  if (!o_.utmref) return;
  utmref_of_utm(ost, nord, k_.cUtmRef);
  if (k_.cUtmRef.empty()) GEOTOMELDE(k_.fGeoLangGr, k_.fGeoBreitGr, k_.cUtmRef);
}

// The sheets of a point, then place, administration and supply source from sheet 1; a point on
// no sheet leaves them empty.
void Computation::point_sheets() {
  if (!o_.point_sheets) return;
  const DBTK25::Entry* sheet = sheets_of_position();
  if (sheet && o_.place) place_of_sheet(*sheet);
}

const DBTK25::Entry* Computation::sheets_of_position() {
  if (rounded_ && rounded_->from_lang == k_.fGeoLangGr && rounded_->from_breit == k_.fGeoBreitGr)
    return sheets_with_entry(k_, rounded_->lang, rounded_->breit, o_.all_sheets);
  return sheets_with_entry(k_, o_.all_sheets);
}

// Place, administration and supply source from a sheet's entry, looked up at the sheet's first
// use and then kept.
void Computation::place_of_sheet(const DBTK25::Entry& sheet) {
  auto& k = k_;
  k.cOrtsId = sheet.ags_ort;
  const std::optional<std::size_t> number =
      k.cOrtsId.empty() ? std::nullopt : KeptPlaces::number_of(sheet.nummer);
  if (!number) {
    k.cOrtsName = ORTAUSID(k.cOrtsId);
    if (o_.interactive || !k.cOrtsId.empty()) administration();
    if (o_.supply_source) supply_source(sheet.ags_land);
    return;
  }
  KeptPlacesAndTexts& kept = kept_places();
  const KeptPlace* place = kept.places.find(*number);
  if (place) {
    oDbLokal->last_filter_again();  // as ORTAUSID leaves the place filter
  } else {
    k.cOrtsName = ORTAUSID(k.cOrtsId);
    administration();
    supply_source(sheet.ags_land);
    KeptTexts& texts = kept.texts;
    place = &kept.places.keep(*number, {texts.keep(k.cOrtsName), texts.keep(k.cKreis), texts.keep(k.cRegBez),
                                        texts.keep(k.cBundesland), texts.keep(k.cBezugsquelle)});
  }
  k.cOrtsName = *place->cOrtsName;
  k.cKreis = *place->cKreis;
  k.cRegBez = *place->cRegBez;
  k.cBundesland = *place->cBundesland;
  if (o_.supply_source) k.cBezugsquelle = *place->cBezugsquelle;
  else k.cBezugsquelle.clear();
}

void Computation::administration() {
  auto& k = k_;
  const std::string_view id = k.cOrtsId;
  k.cKreis = KREISAUSID(id.substr(0, kKreisIdWidth));
  k.cRegBez = REGBEZAUSID(id.substr(0, kRegBezIdWidth));
  state_id_ = id.substr(0, kLandIdWidth);
  state_ = state_entry(*state_id_);
  k.cBundesland = state_ ? state_->name : std::string();
}

// The supply source of a state; the state record that administration() read serves when the
// ids agree.
void Computation::supply_source(std::string_view land) {
  auto& k = k_;
  if (land.empty()) {
    k.cBezugsquelle.clear();
    return;
  }
  if (state_id_ != land) {
    state_id_ = land;
    state_ = state_entry(land);
  }
  k.cBezugsquelle = state_ ? state_->bezug : std::string();
}

// The position is the south-west corner of TK25 sheet `nummer`; n is its number's value for the
// smaller-scale sheets. with_further_sheets: the sheets that share the corner, when wanted.
void Computation::sheet_corner(const std::string& nummer, std::int32_t n, bool with_further_sheets) {
  auto& k = k_;
  small_scale_sheets(n, k.cTkKlein);
  const SheetCorner corner = corner_of_sheet(nummer);
  k.cEckGeoLangGr1 = corner.cGeoLangGr;
  k.cEckGeoBreitGr1 = corner.cGeoBreitGr;
  k.fEckGeoLangGr1 = corner.fGeoLangGr;
  k.fEckGeoBreitGr1 = corner.fGeoBreitGr;
  geographic_rounded(corner.fGeoLangGr, corner.fGeoBreitGr);
  if (o_.full_position) {
    decimal();
    k.cEckGkRechts1 = k.cGkRechts = corner.cGkRechts;
    k.cEckGkHoch1 = k.cGkHoch = corner.cGkHoch;
    k.fEckGkRechts1 = k.fGkRechts = corner.fGkRechts;
    k.fEckGkHoch1 = k.fGkHoch = corner.fGkHoch;
    if (o_.entered_pair) {
      k.cGkRechtsOrig = corner.cGkRechts;
      k.cGkHochOrig = corner.cGkHoch;
      k.fGkRechtsOrig = corner.fGkRechts;
      k.fGkHochOrig = corner.fGkHoch;
    }
    strip_pair(corner.fGkRechts, corner.fGkHoch);
    k.cEckUtmOst1 = k.cUtmOst = corner.cUtmOst;
    k.cEckUtmNord1 = k.cUtmNord = corner.cUtmNord;
    k.fEckUtmOst1 = k.fUtmOst = corner.fUtmOst;
    k.fEckUtmNord1 = k.fUtmNord = corner.fUtmNord;
    utmref_of_position();
  }
  if (with_further_sheets && o_.all_sheets) DREIKARTEN(k);
}

}  // namespace

PositionOutcome compute_position(const PositionInput& input, const PositionOptions& options, Kartenparameter& record) {
  return Computation(input, options, record).run(true);
}

bool reads_register(InputKind kind) {
  switch (kind) {
    case InputKind::gauss_krueger:
    case InputKind::packed:
    case InputKind::decimal:
    case InputKind::utm:
      return false;
    case InputKind::sheet_number:
    case InputKind::sheet_name:
    case InputKind::place_name:
    case InputKind::place_id:
      break;
  }
  return true;
}

PositionOutcome compute_point(const PositionInput& input, const PositionOptions& options, Kartenparameter& record) {
  return Computation(input, options, record).run(reads_register(input.kind));
}

void add_point_sheets(const PositionOptions& options, Kartenparameter& record) {
  Computation(PositionInput{}, options, record).point_sheets();
}

namespace {

using K = Kartenparameter;
constexpr std::array<std::string K::*, 17> kPointTexts = {
    &K::cGkRechtsOrig, &K::cGkHochOrig,  &K::cGkRechts,   &K::cGkHoch,     &K::cWestGkRechts, &K::cWestGkHoch,
    &K::cWestHinweis,  &K::cOstGkRechts, &K::cOstGkHoch,  &K::cOstHinweis, &K::cGeoLangGr,    &K::cGeoBreitGr,
    &K::cGeoLangDez,   &K::cGeoBreitDez, &K::cUtmOst,     &K::cUtmNord,    &K::cUtmRef};
constexpr std::array<double K::*, 14> kPointNumbers = {
    &K::fGkRechtsOrig, &K::fGkHochOrig, &K::fGkRechts,   &K::fGkHoch,      &K::fWestGkRechts,
    &K::fWestGkHoch,   &K::fOstGkRechts, &K::fOstGkHoch, &K::fGeoLangGr,   &K::fGeoBreitGr,
    &K::fGeoLangDez,   &K::fGeoBreitDez, &K::fUtmOst,    &K::fUtmNord};

}  // namespace

bool PackedPoint::pack(const Kartenparameter& record) {
  static_assert(kPointTexts.size() == kTexts && kPointNumbers.size() == kNumbers);
  for (std::size_t i = 0; i < kNumbers; ++i) numbers_[i] = record.*kPointNumbers[i];
  std::size_t end = 0;
  for (std::size_t i = 0; i < kTexts; ++i) {
    const std::string& text = record.*kPointTexts[i];
    if (text.size() > kBytes - end) return false;
    std::memcpy(bytes_.data() + end, text.data(), text.size());
    end += text.size();
    ends_[i + 1] = static_cast<std::uint16_t>(end);
  }
  return true;
}

void PackedPoint::unpack(Kartenparameter& record) const {
  for (std::size_t i = 0; i < kNumbers; ++i) record.*kPointNumbers[i] = numbers_[i];
  for (std::size_t i = 0; i < kTexts; ++i)
    (record.*kPointTexts[i]).assign(bytes_.data() + ends_[i], ends_[i + 1] - ends_[i]);
}

}  // namespace bx::core
