#include "core/grid/sheet_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/current_position/kartenparameter.h"
#include "core/geodesy/notation.h"
#include "core/grid/grid_edges.h"
#include "core/grid/map_series.h"
#include "core/grid/sheet_corners.h"
#include "core/lookup/lookups.h"
#include "core/register/globals.h"
#include "core/register/kept_per_sheet.h"
#include "core/register/query.h"
#include "platform/sys/numbers.h"

namespace bx::core {

namespace {

using grid::kColumnEdges;
using grid::kRowEdges;
using grid::kSheets;

// The 4-digit number text of a sheet; a number outside 0 to 9999 has no sheet and gives a text
// that no sheet has.
std::string four_digits(std::int32_t n) {
  if (n < 0 || n > 9999) return "-";
  std::string text(4, '0');
  for (std::size_t i = 4; i-- > 0 && n > 0; n /= 10) text[i] = static_cast<char>('0' + n % 10);
  return text;
}

std::int32_t whole(double v) { return static_cast<std::int32_t>(platform::round_half_away(v)); }

// Row and column of a sheet number "RRCC": the values of the first and the last two characters,
// kept inside the grid.
struct GridCell {
  std::size_t row = 0, column = 0;
};

GridCell grid_cell(std::string_view cNummer) {
  const auto value = [](std::string_view digits) {
    return static_cast<std::size_t>(std::clamp(platform::text_value(digits), 0.0, kSheets - 1.0));
  };
  return {value(cNummer.substr(0, 2)), value(cNummer.substr(cNummer.size() < 2 ? 0 : cNummer.size() - 2))};
}

// Number, name and south-west corner (in every system) of the sheet in a grid cell.
void set_sheet(const SheetBlock& s, const std::string& nummer, const std::string& name, GridCell cell) {
  s.cBlattNummer = nummer;
  s.cBlattName = name;
  write_kept_corner(cell.row, cell.column, s);
}

// A sheet of the register in its cell of the grid: number, entry and smaller-scale sheets.
struct KeptSheet {
  std::string nummer;
  DBTK25::Entry entry;
  std::string tk_klein;
};

// The sheet of the register in cell (row, column) of the grid; none when the register has none
// there. Each cell is looked up at its first use and kept while the register stays open.
const KeptSheet* kept_sheet(std::size_t row, std::size_t column) {
  static KeptPerSheet<std::optional<KeptSheet>> kept;
  const std::size_t number = row * kSheets + column;
  const std::optional<KeptSheet>* cell = kept.find(number);
  if (!cell) {
    std::optional<KeptSheet> sheet;
    const std::string nummer = four_digits(static_cast<std::int32_t>(number));
    if (oDbTk25->SEEK(nummer)) {
      sheet.emplace(KeptSheet{nummer, oDbTk25->entry(), {}});
      small_scale_sheets(static_cast<std::int32_t>(number), sheet->tk_klein);
    }
    cell = &kept.keep(number, std::move(sheet));
  }
  return *cell ? &**cell : nullptr;
}

// A sheet that KARTEN finds, with its register entry when it was asked for.
struct FoundSheet {
  // The sheet kept for its grid cell (kept_sheet), which stays while the register is open; a
  // FoundSheet lives within one search.
  const KeptSheet* sheet = nullptr;
  GridCell cell;
  double west = 0, sued = 0;
};

// The sheets that contain a point: at most two columns and two rows of the grid.
struct FoundSheets {
  std::array<FoundSheet, 4> sheet;
  std::size_t count = 0;
  FoundSheet* begin() { return sheet.data(); }
  FoundSheet* end() { return sheet.data() + count; }
};

// KARTEN's search, each sheet with its kept entry.
void find_sheets(double fLaenge, double fBreite, FoundSheets& found) {
  found.count = 0;
  const std::int32_t lon = whole(fLaenge);
  const std::int32_t lat = whole(fBreite);
  select_order(*oDbTk25, DBTK25::Order::Nummer);
  // The edges grow to the east and fall to the south: past the point nothing more matches.
  const std::size_t first_column = grid::first_column_of(lon);
  const std::size_t first_row = grid::first_row_of(lat);
  for (std::size_t c = first_column; c < kSheets && kColumnEdges[c] <= lon; ++c) {
    if (lon > kColumnEdges[c + 1]) continue;
    for (std::size_t r = first_row; r < kSheets && kRowEdges[r] >= lat; ++r) {
      if (lat < kRowEdges[r + 1]) continue;
      if (found.count == found.sheet.size()) continue;
      const KeptSheet* sheet = kept_sheet(r, c);
      if (!sheet) continue;
      found.sheet[found.count++] = {sheet, {r, c}, static_cast<double>(kColumnEdges[c]),
                                    static_cast<double>(kRowEdges[r + 1])};
    }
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
  const GridCell cell = grid_cell(cNummer);
  fWest = kColumnEdges[cell.column];
  fSued = kRowEdges[cell.row + 1];
}

SheetCorner corner_of_sheet(std::string_view cNummer) {
  const GridCell cell = grid_cell(cNummer);
  return kept_corner(cell.row, cell.column);
}

void KARTEN(double fLaenge, double fBreite, std::vector<std::string>& aNummern,
            std::vector<double>& aWest, std::vector<double>& aSued) {
  FoundSheets found;
  find_sheets(fLaenge, fBreite, found);
  aNummern.clear();
  aWest.clear();
  aSued.clear();
  for (const FoundSheet& f : found) {
    aNummern.push_back(f.sheet->nummer);
    aWest.push_back(f.west);
    aSued.push_back(f.sued);
  }
}

const DBTK25::Entry* sheets_with_entry(std::optional<bool> lAlle) { return sheets_with_entry(KARTENPARAMETER, lAlle); }

const DBTK25::Entry* sheets_with_entry(Kartenparameter& k, std::optional<bool> lAlle) {
  return sheets_with_entry(k, GRADROUND(k.fGeoLangGr), GRADROUND(k.fGeoBreitGr), lAlle);
}

const DBTK25::Entry* sheets_with_entry(Kartenparameter& k, double lon, double lat, std::optional<bool> lAlle) {
  FoundSheets found;
  find_sheets(lon, lat, found);
  std::array<FoundSheet, 4>& f = found.sheet;
  // The sheet whose south-west corner is the position comes first.
  for (std::size_t i = 1; i < found.count; ++i) {
    if (f[i].west == lon && f[i].sued == lat) {
      std::swap(f[i], f[0]);
      break;
    }
  }
  if (lAlle == false && found.count > 1) found.count = 1;
  if (found.count == 0) return nullptr;

  set_sheet(sheet_block(k, 1), f[0].sheet->nummer, f[0].sheet->entry.name, f[0].cell);
  // The number's value is the cell's: the number is made of row and column.
  k.nBlattNummer1 = static_cast<std::int32_t>(f[0].cell.row * 100 + f[0].cell.column);
  k.cTkKlein = f[0].sheet->tk_klein;
  for (std::size_t i = 1; i < found.count; ++i) {
    set_sheet(sheet_block(k, static_cast<int>(i) + 1), f[i].sheet->nummer, f[i].sheet->entry.name, f[i].cell);
    k.cWeitereTk25.append(f[i].sheet->nummer).append("  ");
  }
  return &f[0].sheet->entry;
}

void VIERKARTEN(std::optional<bool> lAlle) { sheets_with_entry(lAlle); }

void DREIKARTEN() { DREIKARTEN(KARTENPARAMETER); }

void DREIKARTEN(Kartenparameter& k) {
  const auto n = static_cast<std::int32_t>(platform::text_value(k.cBlattNummer1));
  int kept = 1;
  for (const std::int32_t offset : {-1, 99, 100}) {
    const std::string nummer = four_digits(n + offset);
    const std::string name = NAMEAUSNUMMER(nummer);
    if (name.empty()) continue;
    set_sheet(sheet_block(k, ++kept), nummer, name, grid_cell(nummer));
    k.cWeitereTk25.append(nummer).append("  ");
  }
}

std::string BLATTNORD() { return neighbour(-100); }
std::string BLATTSUED() { return neighbour(100); }
std::string BLATTWEST() { return neighbour(-1); }
std::string BLATTOST() { return neighbour(1); }

}  // namespace bx::core
