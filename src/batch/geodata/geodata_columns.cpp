#include "batch/geodata/geodata_columns.h"

#include <array>
#include <charconv>
#include <string>

#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::batch {

using namespace platform::literals;

namespace {

// Which check box chooses a group.
struct Choice {
  bool weit;  // WEITn, else WERTn
  int number;
};

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string s;
  bool first = true;
  for (const std::string_view p : parts) {
    if (!first) s += ' ';
    first = false;
    s += p;
  }
  return s;
}

// Every pair of blanks becomes one blank, scanning from the left without rescanning.
std::string single_blanks(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    s += text[i];
    if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') ++i;
  }
  return s;
}

// A cell whose three forms are the same text; trimmed in CSV when asked.
void same(Cell& cell, std::string text, bool trim_csv) {
  cell.csv = trim_csv ? platform::all_trim(text) : text;
  cell.rows = text;
  cell.columns = std::move(text);
}

using K = core::Kartenparameter;
using Fill = void (*)(Cell&, const K&, const RecordLine&);

struct Group {
  Choice choice;
  Column column;
  Fill fill;
};

// A pair of texts joined by a blank, trimmed in CSV.
template <std::string K::*A, std::string K::*B>
void pair(Cell& c, const K& k, const RecordLine&) {
  same(c, joined({k.*A, k.*B}), true);
}

// A text as it is in every layout.
template <std::string K::*A>
void plain(Cell& c, const K& k, const RecordLine&) {
  same(c, k.*A, false);
}

// The line number: five digits in columns, without leading blanks elsewhere.
void line_number(Cell& c, const K&, const RecordLine& line) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, line.number).ptr;
  c.rows.assign(digits, end);
  c.csv = c.rows;
  c.columns = c.rows.size() < 5 ? std::string(5 - c.rows.size(), '0') + c.rows : c.rows;
}

void description(Cell& c, const K&, const RecordLine& line) { same(c, std::string(line.description), true); }

// The pair as read is shown for a Gauß-Krüger object only, a single blank for any other.
void pair_as_read(Cell& c, const K& k, const RecordLine& line) {
  same(c, line.gauss_krueger ? joined({k.cGkRechtsOrig, k.cGkHochOrig}) : std::string(" "), true);
}

// The corner of sheet 1 in three systems; in CSV the first four values trimmed, then the UTM pair.
void corner(Cell& c, const K& k, const RecordLine&) {
  c.columns = joined({k.cEckGkRechts1, k.cEckGkHoch1, k.cEckGeoLangGr1, k.cEckGeoBreitGr1, k.cEckUtmOst1,
                      k.cEckUtmNord1});
  c.rows = c.columns;
  c.csv = platform::all_trim(joined({k.cEckGkRechts1, k.cEckGkHoch1, k.cEckGeoLangGr1, k.cEckGeoBreitGr1})) + " " +
          k.cEckUtmOst1 + " " + k.cEckUtmNord1;
}

// The smaller-scale sheets: single blanks in columns and CSV, as stored in rows.
void smaller_sheets(Cell& c, const K& k, const RecordLine&) {
  c.columns = single_blanks(k.cTkKlein);
  c.csv = platform::all_trim(c.columns);
  c.rows = k.cTkKlein;
}

void further_sheets(Cell& c, const K& k, const RecordLine&) {
  same(c, joined({k.cBlattNummer2, k.cBlattNummer3, k.cBlattNummer4}), true);
}

// The nineteen groups in output order.
const std::array<Group, 19> kGroups = {{
    {{true, 1}, {"Zeile", 7, "Zeilennummer:", {}}, line_number},
    {{true, 5}, {"Objekt", 32, "Objekt:", {}}, description},
    {{false, 14}, {"GKo (Bessel) R/H", 17, "Gauß-Krüger (Bessel) [orig]:"_cp, {}}, pair_as_read},
    {{false, 1}, {"GKp (Bessel) R/H", 17, "Gauß-Krüger (Bessel) [pass]:"_cp, {}}, pair<&K::cGkRechts, &K::cGkHoch>},
    {{false, 11}, {"Westl. Meridian", 17, "GK westl. Meridianstr.:", {}}, pair<&K::cWestGkRechts, &K::cWestGkHoch>},
    {{false, 12}, {"Östl. Meridian"_cp, 17, "GK östl. Meridianstr.:"_cp, {}}, pair<&K::cOstGkRechts, &K::cOstGkHoch>},
    {{false, 2}, {"Geo (Bessel) L/B [g]", 19, "Geographische (Bessel) [g]:", {}}, pair<&K::cGeoLangGr, &K::cGeoBreitGr>},
    {{false, 3}, {"Geo (Bessel) L/B [d]", 21, "Geographische (Bessel) [d]:", {}}, pair<&K::cGeoLangDez, &K::cGeoBreitDez>},
    {{false, 4}, {"UTM (ETRS89) R/H", 18, "UTM-Koordinaten (ETRS89):", {}}, pair<&K::cUtmOst, &K::cUtmNord>},
    {{false, 13}, {"UTMref (ETRS89)", 17, "UTMref (ETRS89):", {}}, plain<&K::cUtmRef>},
    {{false, 5}, {"Blattnummer und Blattname TK25", 42, "Blattnummer / Blattname TK25:", {}},
     pair<&K::cBlattNummer1, &K::cBlattName1>},
    {{false, 6}, {"Eckkoordinaten TK25 (GK, Geo und UTM)", 52, "Eckkoordinaten TK25:", {}}, corner},
    {{false, 7}, {"TK50/TK100/TKÜ200"_cp, 20, "TK50 / TK100 / TKÜ200:"_cp, {}}, smaller_sheets},
    {{false, 9}, {"Weitere TK25", 16, "Nummern weiterer TK25:", {}}, further_sheets},
    {{false, 10}, {"Name der Ortschaft", 32, "Name der Ortschaft:", {}}, plain<&K::cOrtsName>},
    {{false, 15}, {"Gem.-ID", 10, "Gemeinde-ID:", {}}, plain<&K::cOrtsId>},
    {{false, 16}, {"Kreis / Landkreis", 26, "Kreis / Landkreis:", {}}, plain<&K::cKreis>},
    {{false, 17}, {"Regierungsbezirk", 26, "Regierungsbezirk:", {}}, plain<&K::cRegBez>},
    {{false, 18}, {"Bundesland", 26, "Bundesland:", {}}, plain<&K::cBundesland>},
}};

bool chosen(const GeoOptions& o, Choice c) { return c.weit ? o.WEIT(c.number) : o.WERT(c.number); }

}  // namespace

std::vector<const Column*> geodata_columns(const GeoOptions& options) {
  std::vector<const Column*> columns;
  for (const Group& g : kGroups)
    if (chosen(options, g.choice)) columns.push_back(&g.column);
  return columns;
}

void geodata_cells(const GeoOptions& options, const core::Kartenparameter& k, const RecordLine& line,
                   std::vector<Cell>& cells) {
  cells.clear();
  for (const Group& g : kGroups) {
    if (!chosen(options, g.choice)) continue;
    Cell& cell = cells.emplace_back();
    cell.column = &g.column;
    g.fill(cell, k, line);
  }
}

}  // namespace bx::batch
