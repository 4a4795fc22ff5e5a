/*
 * Writes the head and the records of the corner output from one table of items. Titles and cells
 * are picked from that table by the same test and in the same order, so they line up as long as
 * the ticked options stay as they were when the head was written. For an object, a computation
 * fills the shared values, the chosen ones become cells, and the layout code writes the cells in
 * the chosen format.
 */
#include "batch/run/corner_run.h"

#include <array>
#include <charconv>
#include <string>

#include "batch/control_file/line_reader.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::batch {

using namespace platform::literals;

namespace {

// An item: WEITn (line number, description) or the value row WERTn.
struct Item {
  bool weit;
  int number;
  Column column;
};

// The order here is the output order, not that of the numbers: WEIT5 stands second, before WERT1.
// Title lists and cells keep pointers into this table, so it must outlive them.
const std::array<Item, 15> kItems = {{
    {true, 1, {"Zeile", 7, "Zeilennummer:", {}}},
    {true, 5, {"Objekt", 32, "Objekt:", {}}},
    {false, 1, {"Typ", 8, "Blatttyp (Maßstab):"_cp, "Blatttyp"}},
    {false, 2, {"Bl.-Nr.", 8, "Blattnummer:", "Blattnummer"}},
    {false, 3, {"Blattname", 37, "Blattname:", {}}},
    {false, 4, {"Geographische Eckkoordinaten (Bessel) graduell", 73, "Geogr. (Bessel) [graduell]:", {}}},
    {false, 5, {"Geographische Eckkoordinaten (Bessel) dezimal", 73, "Geogr. (Bessel) [dezimal]:", {}}},
    {false, 6, {"Gauß-Krüger-Eckkoordinaten (Bessel) im natürl. Meridianstr."_cp, 65, "GK (Bessel) nat. Meridian:", {}}},
    {false, 7, {"Gauß-Krüger-Eckkoordinaten (Bessel) im Meridianstreifen 2"_cp, 65, "GK (Bessel) Meridian 2:", {}}},
    {false, 8, {"Gauß-Krüger-Eckkoordinaten (Bessel) im Meridianstreifen 3"_cp, 65, "GK (Bessel) Meridian 3:", {}}},
    {false, 9, {"Gauß-Krüger-Eckkoordinaten (Bessel) im Meridianstreifen 4"_cp, 65, "GK (Bessel) Meridian 4:", {}}},
    {false, 10, {"UTM-Eckkoordinaten (ETRS89) im natürlichen Meridianstreifen"_cp, 69, "UTM (ETRS89) nat. Meridian:", {}}},
    {false, 11, {"UTM-Eckkoordinaten (ETRS89) im Meridianstreifen 32", 69, "UTM (ETRS89) Meridian 32:", {}}},
    {false, 12, {"UTM-Eckkoordinaten (ETRS89) im Meridianstreifen 33", 69, "UTM (ETRS89) Meridian 33:", {}}},
    {false, 13, {"UTMref-Eckkoordinaten (ETRS89) [NATO-Notation}", 65, "UTMref (ETRS89) [NATO]:", {}, true}},
}};

bool chosen(const CornerOptions& o, const Item& i) { return i.weit ? o.WEIT(i.number) : o.WERT(i.number); }

}  // namespace

std::vector<const Column*> corner_columns(const CornerOptions& options) {
  std::vector<const Column*> columns;
  for (const Item& i : kItems)
    if (chosen(options, i)) columns.push_back(&i.column);
  return columns;
}

void CornerRun::begin(OutputFile& out) {
  out.write_line("Blattecken: links unten / rechts unten / rechts oben / links oben");
  out.write_line("Koordinatenpaare: Ostwert / Nordwert");
  if (options_.format == Format::columns) out.write_line({});
  write_header(out, options_.format, corner_columns(options_));
}

void CornerRun::object(const ClassifiedLine& line, int number, OutputFile& out) {
  CornerComputation computation(options_, out, values_);
  // A refused object ends here without a record; the computation has been given out for its
  // message.
  if (!computation.BERECHNENKENN(line.type, line.first, line.second)) return;
  // Clearing keeps the storage for the next object; without it the cells of the previous object
  // would be written again.
  cells_.clear();
  for (const Item& i : kItems) {
    if (!chosen(options_, i)) continue;
    Cell& cell = cells_.emplace_back();
    cell.column = &i.column;
    if (i.weit && i.number == 1) {
      char digits[16];
      // A 32-bit int needs at most 11 characters with its sign, so the 16 suffice and no error
      // code is looked at.
      const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
      cell.text.assign(digits, end);
      // The columns layout pads to five digits: 42 becomes 00042, while 123456 stays whole.
      if (options_.format == Format::columns && cell.text.size() < 5) cell.text.insert(0, 5 - cell.text.size(), '0');
    } else {
      cell.text = i.weit ? line.description : values_.joined(static_cast<std::size_t>(i.number));
    }
    if (options_.format == Format::csv) cell.text = platform::all_trim(cell.text);
  }
  write_record(out, options_.format, cells_);
}

void CornerRun::line_too_long(RunHost& host) { host.hint(line_too_long_hint()); }

}  // namespace bx::batch
