#include "batch/geodata/geodata_columns.h"

#include <array>
#include <charconv>
#include <string>

#include "batch/output/byte_buffer.h"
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
void join(ByteBuffer& out, std::initializer_list<std::string_view> parts) {
  bool first = true;
  for (const std::string_view p : parts) {
    if (!first) out.put(' ');
    first = false;
    out.put(p);
  }
}

// Every pair of blanks becomes one blank, scanning from the left without rescanning.
void single_blanks(ByteBuffer& out, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == ' ' && text[i + 1] == ' ') {
      out.put(text.substr(from, i + 1 - from));
      ++i;
      from = i + 1;
    }
  }
  if (from < text.size()) out.put(text.substr(from));
}

// CSV shows the pair, sheet, TK, further-sheet and description values without surrounding blanks:
// the cell is the text from start on.
void trim_in_csv(ByteBuffer& text, std::size_t start, Format f) {
  if (f != Format::csv) return;
  std::size_t end = text.size();
  while (end > start && text[end - 1] == ' ') --end;
  std::size_t first = start;
  while (first < end && text[first] == ' ') ++first;
  text.cut(end);
  text.erase(start, first - start);
}

using K = core::Kartenparameter;
// Appends a cell's text to text, whose cell begins at start.
using Fill = void (*)(ByteBuffer& text, std::size_t start, const K&, const RecordLine&, Format);

struct Group {
  Choice choice;
  Column column;
  Fill fill;
};

// A pair of texts joined by a blank, trimmed in CSV.
template <std::string K::*A, std::string K::*B>
void pair(ByteBuffer& text, std::size_t start, const K& k, const RecordLine&, Format f) {
  join(text, {k.*A, k.*B});
  trim_in_csv(text, start, f);
}

// A text as it is in every layout.
template <std::string K::*A>
void plain(ByteBuffer& text, std::size_t, const K& k, const RecordLine&, Format) {
  text.put(k.*A);
}

// The line number: five digits in columns, without leading blanks elsewhere.
void line_number(ByteBuffer& text, std::size_t, const K&, const RecordLine& line, Format f) {
  char digits[32];  // twice what an int needs: the compiler cannot bound the length of the text
  const auto end = std::to_chars(digits, digits + sizeof digits, line.number).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  if (f == Format::columns && length < 5) text.put(5 - length, '0');
  text.put(std::string_view(digits, length));
}

void description(ByteBuffer& text, std::size_t start, const K&, const RecordLine& line, Format f) {
  text.put(line.description);
  trim_in_csv(text, start, f);
}

// The pair as read is shown for a Gauß-Krüger object only, a single blank for any other.
void pair_as_read(ByteBuffer& text, std::size_t start, const K& k, const RecordLine& line, Format f) {
  if (line.gauss_krueger) join(text, {k.cGkRechtsOrig, k.cGkHochOrig});
  else text.put(' ');
  trim_in_csv(text, start, f);
}

// The corner of sheet 1 in three systems; in CSV the first four values trimmed, then the UTM pair.
void corner(ByteBuffer& text, std::size_t start, const K& k, const RecordLine&, Format f) {
  join(text, {k.cEckGkRechts1, k.cEckGkHoch1, k.cEckGeoLangGr1, k.cEckGeoBreitGr1});
  trim_in_csv(text, start, f);
  join(text, {"", k.cEckUtmOst1, k.cEckUtmNord1});
}

// The smaller-scale sheets: single blanks in columns and CSV, as stored in rows.
void smaller_sheets(ByteBuffer& text, std::size_t start, const K& k, const RecordLine&, Format f) {
  if (f == Format::rows) {
    text.put(k.cTkKlein);
    return;
  }
  single_blanks(text, k.cTkKlein);
  trim_in_csv(text, start, f);
}

void further_sheets(ByteBuffer& text, std::size_t start, const K& k, const RecordLine&, Format f) {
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
    {{false, 13}, {"UTMref (ETRS89)", 17, "UTMref (ETRS89):", {}, true}, plain<&K::cUtmRef>},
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

void write_geodata_record(OutputFile& out, const GeoOptions& options, const core::Kartenparameter& k,
                          const RecordLine& line) {
  RecordWriter record(out, options.format);
  for (const Group& g : kGroups) {
    if (!chosen(options, g.choice)) continue;
    ByteBuffer& text = record.begin_cell(g.column);
    g.fill(text, record.cell_start(), k, line, options.format);
    record.end_cell();
  }
  record.finish();
}

}  // namespace bx::batch
