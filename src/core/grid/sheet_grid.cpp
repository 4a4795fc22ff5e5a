#include "core/grid/sheet_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "core/geodesy/conversions.h"
#include "core/geodesy/notation.h"
#include "core/grid/map_series.h"
#include "core/lookup/lookups.h"
#include "core/register/globals.h"
#include "core/register/query.h"
#include "platform/sys/numbers.h"

namespace bx::core {

namespace {

constexpr int kSheets = 100;

// Packed edges as integers: column edges from 5°40' in steps of 10', row edges from 56°00'
// in steps of -6', each step carrying 60 minutes into the degrees.
constexpr std::array<std::int32_t, kSheets + 1> kColumnEdges = [] {
  std::array<std::int32_t, kSheets + 1> e{};
  e[0] = 54000;
  for (std::size_t c = 1; c < e.size(); ++c) {
    e[c] = e[c - 1] + 1000;
    if (e[c] % 10000 == 6000) e[c] += 4000;
  }
  return e;
}();

constexpr std::array<std::int32_t, kSheets + 1> kRowEdges = [] {
  std::array<std::int32_t, kSheets + 1> e{};
  e[0] = 560000;
  for (std::size_t r = 1; r < e.size(); ++r) {
    e[r] = e[r - 1] - 600;
    if (e[r] % 10000 == 9400) e[r] -= 4000;
  }
  return e;
}();

// The 4-digit number text of a sheet; a number outside 0 to 9999 has no sheet and gives a text
// that no sheet has.
std::string four_digits(std::int32_t n) {
  if (n < 0 || n > 9999) return "-";
  std::string text(4, '0');
  for (std::size_t i = 4; i-- > 0 && n > 0; n /= 10) text[i] = static_cast<char>('0' + n % 10);
  return text;
}

std::int32_t whole(double v) { return static_cast<std::int32_t>(std::lround(v)); }

// Number, name and geographic corner of a sheet.
void set_sheet(const SheetBlock& s, const std::string& nummer, const std::string& name, double west, double sued) {
  s.cBlattNummer = nummer;
  s.cBlattName = name;
  s.fEckGeoLangGr = west;
  s.cEckGeoLangGr = zahl_text(west, 8, 1);
  s.fEckGeoBreitGr = sued;
  s.cEckGeoBreitGr = zahl_text(sued, 8, 1);
}

// The Gauß-Krüger corners of sheets first..last, then their UTM corners, each in the natural
// strip or zone; a failed conversion leaves zeros.
void convert_corners(int first, int last) {
  for (int i = first; i <= last; ++i) {
    const SheetBlock s = sheet_block(KARTENPARAMETER, i);
    GEOTOGK(s.fEckGeoLangGr, s.fEckGeoBreitGr, s.fEckGkRechts, s.fEckGkHoch);
    s.cEckGkRechts = zahl_text(s.fEckGkRechts, 7, 0);
    s.cEckGkHoch = zahl_text(s.fEckGkHoch, 7, 0);
  }
  for (int i = first; i <= last; ++i) {
    const SheetBlock s = sheet_block(KARTENPARAMETER, i);
    GEOTOUTM(s.fEckGeoLangGr, s.fEckGeoBreitGr, s.fEckUtmOst, s.fEckUtmNord);
    s.cEckUtmOst = zahl_text(s.fEckUtmOst, 8, 0);
    s.cEckUtmNord = zahl_text(s.fEckUtmNord, 7, 0);
  }
}

std::string neighbour(std::int32_t offset) {
  if (KARTENPARAMETER.cBlattNummer1.empty()) return {};
  const std::string nummer = four_digits(KARTENPARAMETER.nBlattNummer1 + offset);
  select_order(*oDbTk25, DBTK25::Order::Nummer);
  return oDbTk25->SEEK(nummer) ? nummer : std::string();
}

}  // namespace

void TKECKE(std::string_view cNummer, double& fWest, double& fSued) {
  // Row and column: the values of the first and the last two characters, kept inside the grid.
  const auto value = [](std::string_view digits) {
    return static_cast<std::size_t>(std::clamp(platform::text_value(digits), 0.0, kSheets - 1.0));
  };
  const std::size_t column = value(cNummer.substr(cNummer.size() < 2 ? 0 : cNummer.size() - 2));
  const std::size_t row = value(cNummer.substr(0, 2));
  fWest = kColumnEdges[column];
  fSued = kRowEdges[row + 1];
}

void KARTEN(double fLaenge, double fBreite, std::vector<std::string>& aNummern,
            std::vector<double>& aWest, std::vector<double>& aSued) {
  aNummern.clear();
  aWest.clear();
  aSued.clear();
  const std::int32_t lon = whole(fLaenge);
  const std::int32_t lat = whole(fBreite);
  select_order(*oDbTk25, DBTK25::Order::Nummer);
  // The edges grow to the east and fall to the south: the first column and row that can hold
  // the point are found by bisection, and past the point nothing more matches.
  const auto first_column = static_cast<std::size_t>(
      std::partition_point(kColumnEdges.begin() + 1, kColumnEdges.end(), [lon](std::int32_t e) { return e < lon; }) -
      (kColumnEdges.begin() + 1));
  const auto first_row = static_cast<std::size_t>(
      std::partition_point(kRowEdges.begin() + 1, kRowEdges.end(), [lat](std::int32_t e) { return e > lat; }) -
      (kRowEdges.begin() + 1));
  for (std::size_t c = first_column; c < kSheets && kColumnEdges[c] <= lon; ++c) {
    if (lon > kColumnEdges[c + 1]) continue;
    for (std::size_t r = first_row; r < kSheets && kRowEdges[r] >= lat; ++r) {
      if (lat < kRowEdges[r + 1]) continue;
      const std::string nummer = four_digits(static_cast<std::int32_t>(r * 100 + c));
      if (std::find(aNummern.begin(), aNummern.end(), nummer) != aNummern.end()) continue;
      if (!oDbTk25->SEEK(nummer)) continue;
      aNummern.push_back(nummer);
      aWest.push_back(kColumnEdges[c]);
      aSued.push_back(kRowEdges[r + 1]);
    }
  }
}

void VIERKARTEN(std::optional<bool> lAlle) {
  auto& k = KARTENPARAMETER;
  const double lon = GRADROUND(k.fGeoLangGr);
  const double lat = GRADROUND(k.fGeoBreitGr);
  std::vector<std::string> nummern;
  std::vector<double> west, sued;
  KARTEN(lon, lat, nummern, west, sued);
  // The sheet whose south-west corner is the position comes first.
  for (std::size_t i = 1; i < nummern.size(); ++i) {
    if (west[i] == lon && sued[i] == lat) {
      std::swap(nummern[i], nummern[0]);
      std::swap(west[i], west[0]);
      std::swap(sued[i], sued[0]);
      break;
    }
  }
  if (lAlle == false && nummern.size() > 1) nummern.resize(1);
  if (nummern.empty()) return;

  set_sheet(sheet_block(k, 1), nummern[0], NAMEAUSNUMMER(nummern[0]), west[0], sued[0]);
  k.nBlattNummer1 = static_cast<std::int32_t>(platform::text_value(nummern[0]));
  k.cTkKlein = TK50(k.nBlattNummer1) + "  " + TK100(k.nBlattNummer1) + "  " + TK200(k.nBlattNummer1);
  for (std::size_t i = 1; i < nummern.size(); ++i) {
    set_sheet(sheet_block(k, static_cast<int>(i) + 1), nummern[i], NAMEAUSNUMMER(nummern[i]), west[i], sued[i]);
    k.cWeitereTk25 += nummern[i] + "  ";
  }
  convert_corners(1, static_cast<int>(nummern.size()));
}

void DREIKARTEN() {
  auto& k = KARTENPARAMETER;
  const auto n = static_cast<std::int32_t>(platform::text_value(k.cBlattNummer1));
  int kept = 1;
  for (const std::int32_t offset : {-1, 99, 100}) {
    const std::string nummer = four_digits(n + offset);
    const std::string name = NAMEAUSNUMMER(nummer);
    if (name.empty()) continue;
    double west = 0, sued = 0;
    TKECKE(nummer, west, sued);
    set_sheet(sheet_block(k, ++kept), nummer, name, west, sued);
    k.cWeitereTk25 += nummer + "  ";
  }
  convert_corners(2, kept);
}

std::string BLATTNORD() { return neighbour(-100); }
std::string BLATTSUED() { return neighbour(100); }
std::string BLATTWEST() { return neighbour(-1); }
std::string BLATTOST() { return neighbour(1); }

}  // namespace bx::core
