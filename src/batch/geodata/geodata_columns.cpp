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

// Texts joined by single blanks, appended to out.
void join(std::string& out, std::initializer_list<std::string_view> parts) {
  bool first = true;
  for (const std::string_view p : parts) {
    if (!first) out += ' ';
    first = false;
    out += p;
  }
}

// Every pair of blanks becomes one blank, scanning from the left without rescanning.
void single_blanks(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') ++i;
  }
}

// CSV shows the pair, sheet, TK, further-sheet and description values without surrounding blanks:
// the cell is the text from start on.
void trim_in_csv(std::string& text, std::size_t start, Format f) {
  if (f != Format::csv) return;
  std::size_t end = text.size();
  while (end > start && text[end - 1] == ' ') --end;
  std::size_t first = start;
  while (first < end && text[first] == ' ') ++first;
  text.resize(end);
  text.erase(start, first - start);
}

using K = core::Kartenparameter;
// Appends a cell's text to text, whose cell begins at start.
using Fill = void (*)(std::string& text, std::size_t start, const K&, const RecordLine&, Format);

struct Group {
  Choice choice;
  Column column;
  Fill fill;
};

// A pair of texts joined by a blank, trimmed in CSV.
template <std::string K::*A, std::string K::*B>
void pair(std::string& text, std::size_t start, const K& k, const RecordLine&, Format f) {
  join(text, {k.*A, k.*B});
  trim_in_csv(text, start, f);
}

// A text as it is in every layout.
template <std::string K::*A>
void plain(std::string& text, std::size_t, const K& k, const RecordLine&, Format) {
  text += k.*A;
}

// The line number: five digits in columns, without leading blanks elsewhere.
void line_number(std::string& text, std::size_t, const K&, const RecordLine& line, Format f) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, line.number).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  if (f == Format::columns && length < 5) text.append(5 - length, '0');
  text.append(digits, length);
}

void description(std::string& text, std::size_t start, const K&, const RecordLine& line, Format f) {
  text += line.description;
  trim_in_csv(text, start, f);
}

// The pair as read is shown for a Gauß-Krüger object only, a single blank for any other.
void pair_as_read(std::string& text, std::size_t start, const K& k, const RecordLine& line, Format f) {
  if (line.gauss_krueger) join(text, {k.cGkRechtsOrig, k.cGkHochOrig});
  else text.push_back(' ');
  trim_in_csv(text, start, f);
}

// The corner of sheet 1 in three systems; in CSV the first four values trimmed, then the UTM pair.
void corner(std::string& text, std::size_t start, const K& k, const RecordLine&, Format f) {
  join(text, {k.cEckGkRechts1, k.cEckGkHoch1, k.cEckGeoLangGr1, k.cEckGeoBreitGr1});
  trim_in_csv(text, start, f);
  join(text, {"", k.cEckUtmOst1, k.cEckUtmNord1});
}

// The smaller-scale sheets: single blanks in columns and CSV, as stored in rows.
void smaller_sheets(std::string& text, std::size_t start, const K& k, const RecordLine&, Format f) {
  if (f == Format::rows) {
    text += k.cTkKlein;
    return;
  }
  single_blanks(text, k.cTkKlein);
  trim_in_csv(text, start, f);
}

void further_sheets(std::string& text, std::size_t start, const K& k, const RecordLine&, Format f) {
  join(text, {k.cBlattNummer2, k.cBlattNummer3, k.cBlattNummer4});
  trim_in_csv(text, start, f);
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
  std::size_t n = 0;
  for (const Group& g : kGroups) {
    if (!chosen(options, g.choice)) continue;
    if (n == cells.size()) cells.emplace_back();
    Cell& cell = cells[n++];
    cell.column = &g.column;
    cell.text.clear();
    g.fill(cell.text, 0, k, line, options.format);
  }
  cells.resize(n);
}

void write_geodata_record(OutputFile& out, const GeoOptions& options, const core::Kartenparameter& k,
                          const RecordLine& line) {
  RecordWriter record(out, options.format);
  for (const Group& g : kGroups) {
    if (!chosen(options, g.choice)) continue;
    std::string& text = record.begin_cell(g.column);
    g.fill(text, record.cell_start(), k, line, options.format);
    record.end_cell();
  }
  record.finish();
}

}  // namespace bx::batch
