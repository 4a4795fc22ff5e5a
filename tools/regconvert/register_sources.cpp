/*
 * Reads the register's CSV sources, checks their values and gives back the rows in Windows-1252
 * with the field widths they need. convert_register_sources loads each file once, checks the
 * series column where a file has one, then lets build_table make one table per entry of
 * table_specs(), in that order. Each value a table takes passes its column's rule, the change of
 * character set, the test for duplicates and the width limit. The first fault throws, so the
 * caller gets either all the tables or none.
 */
#include "register_sources.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/maintenance/source_tables.h"
#include "core/register/definitions.h"
#include "core/register/query.h"
#include "csv.h"
#include "platform/text/cp1252.h"

namespace bx::tools {

namespace {

// What a column's values must look like.
struct Rule {
  enum class Kind { Text, Name, Digits, Packed, Typ, SheetNumber };
  Kind kind = Kind::Text;
  std::size_t digits = 0;   // Digits: exact count; SheetNumber: digits after the prefix
  int low = 0, high = 0;    // Typ: allowed range
  std::string_view prefix;  // SheetNumber: the series letters
};

constexpr Rule rule(Rule::Kind kind, std::size_t digit_count = 0, int low = 0, int high = 0,
                   std::string_view prefix = {}) {
  Rule r;
  r.kind = kind;
  r.digits = digit_count;
  r.low = low;
  r.high = high;
  r.prefix = prefix;
  return r;
}
constexpr Rule text() { return rule(Rule::Kind::Text); }
constexpr Rule name() { return rule(Rule::Kind::Name); }
constexpr Rule digits(std::size_t n) { return rule(Rule::Kind::Digits, n); }
constexpr Rule packed() { return rule(Rule::Kind::Packed); }
// The place type: the digits that the maintenance mode takes in the place table's TYP field.
Rule typ(core::SourceTable table) {
  for (const core::SourceField& f : core::source_layout(table).fields)
    if (f.need == core::SourceField::Need::Digit) return rule(Rule::Kind::Typ, 1, f.lowest - '0', f.highest - '0');
  throw std::logic_error(core::source_layout(table).name + " has no place type");
}
constexpr Rule sheet_number(std::string_view prefix) { return rule(Rule::Kind::SheetNumber, 4, 0, 0, prefix); }

// Which values of a column must differ from every other value of it.
enum class Unique {
  No,
  Value,    // a key: each value occurs once
  Name,     // a state name: the lists find a state by its whole name, upper-cased
  NameKey,  // a district or county name: the lists find it by the upper-cased beginning that
            // the name index keys, so no two names may share it
};

// The CSV column of one field of a source table, in the table's field order.
struct ColumnSpec {
  std::string_view column;  // CSV header name
  Rule rule;
  Unique unique = Unique::No;
};

constexpr Unique kKey = Unique::Value;

struct TableSpec {
  core::SourceTable table;
  std::string_view file;
  std::string_view series;  // for tkkl.csv: the TKKLTYP value whose rows the table takes
  // Matched with the layout's fields by position: columns[i] fills fields[i]. build_table compares
  // only the counts, so a change of order in the layout has to be followed here by hand.
  std::vector<ColumnSpec> columns;
};

constexpr std::string_view kSeriesColumn = "TKKLTYP";
constexpr std::size_t kMaxCharWidth = 254;  // widest character field of a dBASE III table

const std::vector<TableSpec>& table_specs() {
  // Built at the first call, since typ() has to ask the layouts, and shared by later calls. The
  // order of the entries is the order of the tables returned. AGS is a key in orte.csv but not in
  // ortsteile.csv, where rows may share one. Series values are compared whole, so the blank in "L
  // " counts.
  static const std::vector<TableSpec> specs = {
      {core::SourceTable::OrtRef, "orte.csv", {},
       {{"ORT", name()}, {"AGS", digits(core::kAgsWidth), kKey}, {"LAENGE_B", packed()}, {"BREITE_B", packed()},
        {"PLZZUS", text()}, {"TYP", typ(core::SourceTable::OrtRef)}}},
      {core::SourceTable::OrtTlRef, "ortsteile.csv", {},
       {{"ORT", name()}, {"AGS", digits(core::kAgsWidth)}, {"LAENGE_B", packed()}, {"BREITE_B", packed()}, {"TYP", typ(core::SourceTable::OrtTlRef)}}},
      {core::SourceTable::Kreis, "kreise.csv", {}, {{"KREIS", name(), Unique::NameKey}, {"AGS", digits(core::kKreisIdWidth), kKey}, {"KFZ", text()}}},
      {core::SourceTable::RegBez, "regbez.csv", {}, {{"REGBEZ", name(), Unique::NameKey}, {"AGS", digits(core::kRegBezIdWidth), kKey}}},
      {core::SourceTable::Land, "laender.csv", {},
       {{"BUNDESLAND", name(), Unique::Name}, {"AGS", digits(core::kLandIdWidth), kKey}, {"BEZUG", text()}, {"BEHOERDE", text()},
        {"PLZORT", text()}, {"STRASSE", text()}, {"TELEFON", text()}, {"FAX", text()}}},
      {core::SourceTable::Tk25, "tk25.csv", {},
       {{"TK25NR", digits(4), kKey}, {"TK25NAME", name()}, {"AGSLAND", digits(core::kLandIdWidth)}, {"AGSORT", digits(core::kAgsWidth)}}},
      {core::SourceTable::Tk50, "tkkl.csv", "L ", {{"TKKLNR", sheet_number("L"), kKey}, {"TKKLNAME", name()}}},
      {core::SourceTable::Tk100, "tkkl.csv", "C ", {{"TKKLNR", sheet_number("C"), kKey}, {"TKKLNAME", name()}}},
      {core::SourceTable::Tk200, "tkkl.csv", "CC", {{"TKKLNR", sheet_number("CC"), kKey}, {"TKKLNAME", name()}}},
  };
  return specs;
}

bool all_digits(std::string_view s) {
  // True for an empty value too, so the callers test the length themselves. Only ASCII digits
  // count, whatever the locale.
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int two_digits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

std::string in_quotes(std::string_view value) {
  std::string s;
  s.reserve(value.size() + 2);
  return s.append(1, '"').append(value).append(1, '"');
}

// Why value breaks rule, or nothing when it keeps it.
std::optional<std::string> violation(const Rule& rule, std::string_view value) {
  switch (rule.kind) {
    case Rule::Kind::Text:
      return std::nullopt;
    case Rule::Kind::Name:
      if (value.empty()) return "is empty";
      return std::nullopt;
    case Rule::Kind::Digits:
      if (value.size() != rule.digits || !all_digits(value))
        return in_quotes(value) + " is not " + std::to_string(rule.digits) + " digits";
      return std::nullopt;
    case Rule::Kind::Packed:
      // The order matters: the length is tested before any character is picked out, and the digits
      // before two_digits reckons with them. "083045.5" passes with 30 minutes and 45 seconds;
      // "086012.3" fails, as its minutes are 60. The degrees may be any two digits.
      if (value.size() != 8 || !all_digits(value.substr(0, 6)) || value[6] != '.' || !all_digits(value.substr(7)) ||
          two_digits(value, 2) >= 60 || two_digits(value, 4) >= 60)
        return in_quotes(value) + " is not a packed angle ggmmss.z";
      return std::nullopt;
    case Rule::Kind::Typ:
      if (value.size() != 1 || !all_digits(value) || value[0] - '0' < rule.low || value[0] - '0' > rule.high)
        return in_quotes(value) + " is not a digit from " + std::to_string(rule.low) + " to " + std::to_string(rule.high);
      return std::nullopt;
    case Rule::Kind::SheetNumber:
      // The length keeps overlapping prefixes apart: "CC1234" begins with "C" too, but has six
      // characters where C and four digits make five. substr is reached only once the prefix is
      // known to be there.
      if (!value.starts_with(rule.prefix) || value.size() != rule.prefix.size() + rule.digits ||
          !all_digits(value.substr(rule.prefix.size())))
        return in_quotes(value) + " is not " + std::string(rule.prefix) + " and " + std::to_string(rule.digits) + " digits";
      return std::nullopt;
  }
  return std::nullopt;
}

// The Windows-1252 form of a UTF-8 value; refuses what Windows-1252 cannot hold exactly.
std::optional<std::string> to_cp1252(std::string_view utf8) {
  // Converted there and back: a character that was replaced or dropped on the way does not return
  // as it was, so the comparison finds it.
  std::string cp = platform::utf8_to_cp1252(utf8);
  if (platform::cp1252_to_utf8(cp) != utf8) return std::nullopt;
  return cp;
}

// What two values of a unique column must not share (the value in Windows-1252).
std::string unique_key(Unique unique, std::string_view value) {
  // Only the key is folded; the table gets the value as it stands. A Value column compares
  // exactly, so there upper and lower case differ.
  switch (unique) {
    case Unique::Name:
      return platform::cp1252_upper(value);
    case Unique::NameKey:
      return core::name_key(value);
    case Unique::No:
    case Unique::Value:
      break;
  }
  return std::string(value);
}

// build_table passes over rows of another series without a word, so a misspelt series would vanish
// from all three tables. This check refuses it first, naming its line.
void check_series(const CsvFile& csv) {
  const std::size_t col = csv.column(kSeriesColumn);
  for (const CsvRecord& r : csv.records) {
    const std::string& v = r.fields[col];
    const bool known = std::any_of(table_specs().begin(), table_specs().end(),
                                   [&](const TableSpec& s) { return s.file == csv.name && s.series == v; });
    if (!known) throw SourceError(csv.name, r.line, std::string(kSeriesColumn) + " " + in_quotes(v) + " is no series");
  }
}

SourceTable build_table(const TableSpec& spec, const CsvFile& csv) {
  const core::SourceTableLayout& layout = core::source_layout(spec.table);
  if (layout.fields.size() != spec.columns.size())
    throw std::logic_error(std::string(layout.name) + ": the columns do not match the table's fields");
  SourceTable table;
  table.name = std::string(layout.name);
  std::vector<std::size_t> cols;
  for (std::size_t i = 0; i < spec.columns.size(); ++i) {
    cols.push_back(csv.column(spec.columns[i].column));
    // The width starts at 1 and grows with the longest value, so a field whose values are all
    // empty, or a table without rows, still has width 1.
    table.fields.push_back({layout.fields[i].name, layout.fields[i].type, 1});
  }
  const std::size_t series_col = spec.series.empty() ? 0 : csv.column(kSeriesColumn);
  // Per unique column: each value's key and the line and value it was first seen with.
  std::vector<std::map<std::string, std::pair<std::size_t, std::string>, std::less<>>> seen(cols.size());
  for (const CsvRecord& r : csv.records) {
    if (!spec.series.empty() && r.fields[series_col] != spec.series) continue;
    std::vector<std::string> row;
    row.reserve(cols.size());
    for (std::size_t i = 0; i < cols.size(); ++i) {
      const ColumnSpec& c = spec.columns[i];
      const std::string& value = r.fields[cols[i]];
      // The cast matters: where char is signed, UTF-8 bytes from 0x80 on would be negative and
      // pass for control characters. A line break that the parser let through inside quotes is
      // refused here.
      if (std::any_of(value.begin(), value.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }))
        throw SourceError(csv.name, r.line, std::string(c.column) + " holds a control character");
      if (auto why = violation(c.rule, value)) throw SourceError(csv.name, r.line, std::string(c.column) + " " + *why);
      auto cp = to_cp1252(value);
      if (!cp)
        throw SourceError(csv.name, r.line,
                          std::string(c.column) + " " + in_quotes(value) + " holds a character outside Windows-1252");
      if (c.unique != Unique::No) {
        const auto [first, fresh] = seen[i].try_emplace(unique_key(c.unique, *cp), r.line, value);
        if (!fresh) {
          const auto& [line, earlier] = first->second;
          const std::string where = " (first on line " + std::to_string(line) + ")";
          throw SourceError(csv.name, r.line,
                            std::string(c.column) + " " + in_quotes(value) +
                                (earlier == value ? " occurs twice" + where
                                                  : " is the same name to the lists as " + in_quotes(earlier) + where));
        }
      }
      // Measured after the conversion, where each character takes one byte: "Köln" has five bytes
      // in UTF-8 but counts as four.
      if (cp->size() > kMaxCharWidth)
        throw SourceError(csv.name, r.line,
                          std::string(c.column) + " is longer than " + std::to_string(kMaxCharWidth) + " characters");
      table.fields[i].width = std::max(table.fields[i].width, cp->size());
      row.push_back(std::move(*cp));
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace

const std::vector<std::string>& register_source_files() {
  // Seven names for nine tables: tkkl.csv serves three of them and is listed once, at its first
  // place.
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    for (const TableSpec& s : table_specs())
      if (std::find(out.begin(), out.end(), s.file) == out.end()) out.emplace_back(s.file);
    return out;
  }();
  return files;
}

std::vector<SourceTable> convert_register_sources(const std::filesystem::path& folder) {
  std::map<std::string, CsvFile, std::less<>> files;
  // Every file is read before the first value is held against a rule, so an unreadable file is
  // reported first. Each key equals the CsvFile's name, on which check_series relies.
  for (const std::string& f : register_source_files()) files.emplace(f, read_csv(folder / f));
  for (const auto& file : files)
    if (std::any_of(table_specs().begin(), table_specs().end(),
                    [&](const TableSpec& s) { return s.file == file.first && !s.series.empty(); }))
      check_series(file.second);
  std::vector<SourceTable> tables;
  // find cannot miss here: register_source_files() names the file of every spec, and each was
  // loaded above.
  for (const TableSpec& spec : table_specs()) tables.push_back(build_table(spec, files.find(spec.file)->second));
  return tables;
}

}  // namespace bx::tools
