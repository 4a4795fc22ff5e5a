#include "batch/corner/berechnenkenn.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "batch/run/object_checks.h"
#include "core/geodesy/conversions.h"
#include "core/geodesy/notation.h"
#include "core/geodesy/strips.h"
#include "core/grid/map_series.h"
#include "core/grid/sheet_grid.h"
#include "core/current_position/kartenparameter.h"
#include "core/current_position/number_text.h"
#include "platform/text/cp1252.h"

namespace bx::batch {

using namespace platform::literals;
using core::KARTENPARAMETER;
using core::zahl_text;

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
struct SeriesSize {
  // The texts are string literals: the table is static.
  std::string_view text;  // row 1
  std::string (*number)(std::int32_t);
  double width, height;
  // The texts are string literals: the table is static.
  std::string_view missing;  // the message when the register lacks the sheet
};

const SeriesSize kTk25{"TK25", nullptr, 1000, 600, ""};
const SeriesSize kTk50{"TK50", core::TK50, 2000, 1200, "Die TK50 konnte nicht gefunden werden"};
const SeriesSize kTk100{"TK100", core::TK100, 4000, 2400, "Die TK100 konnte nicht gefunden werden"};
const SeriesSize kTk200{"TKÜ200"_cp, core::TK200, 12000, 4800, "Die TKÜ200 konnte nicht gefunden werden"_cp};

const SeriesSize& series_size(core::Series series) {
  switch (series) {
    case core::Series::tk25: return kTk25;
    case core::Series::tk50: return kTk50;
    case core::Series::tk100: return kTk100;
    case core::Series::tk200: return kTk200;
  }
  return kTk25;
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

bool CornerComputation::BERECHNENKENN(std::string_view cTyp, std::string_view cWert1, std::string_view cWert2) {
  const std::optional<core::PositionInput> input = position_input(cTyp, cWert1, cWert2);
  if (!input) {
    core::LOESCHEN();
    return false;
  }
  return compute(*input);
}

bool CornerComputation::BERECHNENKENN(ObjectType type, std::string_view cWert1, std::string_view cWert2) {
  return compute(position_input(type, cWert1, cWert2));
}

void CornerComputation::refuse(std::string_view message) { write_refusal(out_, options_, message); }

// The geographic position and the one sheet it stands for: the sheet a point lies on (the one
// whose south-west corner it is, else the first from the west and, within a column, from the
// north), or the sheet of a number or name, whose four digits are taken as written.
bool CornerComputation::compute(const core::PositionInput& input) {
  core::PositionOptions wanted;
  wanted.interactive = false;
  wanted.full_position = false;
  wanted.strip_pair = false;
  wanted.strip_labels = false;
  wanted.utmref = false;
  wanted.all_sheets = false;
  wanted.place = false;
  wanted.supply_source = false;
  wanted.corner_sheet = false;
  wanted.final_check_point_only = true;
  const core::PositionOutcome outcome = core::compute_position(input, wanted, KARTENPARAMETER);
  if (!outcome.ok()) {
    refuse(refusal_message(outcome.refusal, input.series,
                           "Die graduelle Notation erlaubt nur 60 Minuten bzw. 60 Sekunden! [ggmmss.z]"));
    return false;
  }
  return sheet(input.kind == core::InputKind::sheet_number || input.kind == core::InputKind::sheet_name
                   ? input.series
                   : core::Series::tk25);
}

bool CornerComputation::sheet(core::Series series) {
  auto& k = KARTENPARAMETER;
  const SeriesSize& size = series_size(series);
  CornerValues& v = _AWERTE;
  v.at(1) = std::string(size.text);
  if (series == core::Series::tk25) {
    // A point on no sheet of the register has no corners to give.
    if (k.cBlattNummer1.empty()) {
      refuse("Zur Position ist keine Topographische Karte TK25 vorhanden!");
      return false;
    }
    v.at(2) = k.cBlattNummer1;
    v.at(3) = k.cBlattName1;
  } else {
    v.at(2) = size.number(k.nBlattNummer1);
    v.at(3) = core::TKKLEINNAME(v.at(2));
    if (v.at(3).empty()) {
      refuse(size.missing);
      return false;
    }
    double west = 0, sued = 0;
    core::TKECKE(v.at(2).substr(v.at(2).size() - 4), west, sued);
    k.fEckGeoLangGr1 = west;
    k.fEckGeoBreitGr1 = sued;
  }
  BERECHNENECK(size.width, size.height);
  return true;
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
