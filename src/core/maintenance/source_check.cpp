#include "core/maintenance/source_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/register/table_check.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::core {

namespace {

using Need = SourceField::Need;
using namespace platform::literals;

constexpr std::size_t kSheetDigits = 4;
constexpr std::size_t kPostalCodeDigits = 5;

// The register's area in the packed notation "ggmmss.z": texts of one width, so that they compare
// as the numbers do.
constexpr std::string_view kLongitudeFrom = "050000.0", kLongitudeTo = "160000.0";
constexpr std::string_view kLatitudeFrom = "470000.0", kLatitudeTo = "560000.0";

std::size_t sheet_number_width(const SourceField& need) { return need.series.size() + kSheetDigits; }

// "vier Ziffern": a count of digits in words, as the messages say it.
std::string digits_text(std::size_t n) {
  constexpr std::array<std::string_view, 10> kWords = {"null", "eine", "zwei", "drei", "vier",
                                                       "fünf"_cp, "sechs", "sieben", "acht", "neun"};
  std::string s = n < kWords.size() ? std::string(kWords[n]) : std::to_string(n);
  s += n == 1 ? " Ziffer" : " Ziffern";
  return s;
}

// What the register needs of the field's type and width, as the message states it; empty when
// `f` gives it.
std::string expected(const platform::DbfField& f, const SourceField& need) {
  const auto at_least = [&f](std::size_t width) {
    if (f.type == 'C' && f.length >= width) return std::string();
    return "C mit mindestens " + std::to_string(width) + " Stellen";
  };
  switch (need.need) {
    case Need::Text:
    case Need::Name:
    case Need::PostalTown:
      return f.type == 'C' ? std::string() : "C";
    case Need::Id:
    case Need::Longitude:
    case Need::Latitude:
      return f.type == 'C' && f.length == need.length ? std::string() : "C " + std::to_string(need.length);
    case Need::PostalCode:
      return at_least(kPostalCodeDigits);
    case Need::Digit:
      return f.type == 'N' && f.length == 1 && f.decimals == 0 ? std::string() : "N 1 ohne Nachkommastellen";
    case Need::SheetNumber:
      return at_least(sheet_number_width(need));
  }
  return {};
}

// The checks below run on every visible value of a source table: they look at its stored bytes
// alone and build nothing; only a value that fails gets its message made.

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr bool all_digits(std::string_view s) {
  for (const char c : s)
    if (!is_digit(c)) return false;
  return true;
}

// a <= b for two texts of one width, compared byte by byte as the numbers they write.
constexpr bool not_above(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i] < b[i];
  return true;
}

// "ggmmss.z" with minutes and seconds below 60, from `from` to `to`.
constexpr bool is_packed_coordinate(std::string_view v, std::string_view from, std::string_view to) {
  return v.size() == from.size() && all_digits(v.substr(0, 6)) && v[6] == '.' && is_digit(v[7]) && v[2] < '6' &&
         v[4] < '6' && not_above(from, v) && not_above(v, to);
}

constexpr bool is_postal_code(std::string_view v) { return v.size() == kPostalCodeDigits && all_digits(v); }

// One of the digits that a Digit field takes.
constexpr bool is_digit_of(std::string_view v, const SourceField& need) {
  return v.size() == 1 && v[0] >= need.lowest && v[0] <= need.highest;
}

// Whether a stored value, blank-padded to its field's width, has the form that the field's values
// need. The field's type and width are those the register needs (checked first), so that a
// value that has to fill its field is checked as it stands: a blank is no digit.
bool has_form(std::string_view stored, const SourceField& need) {
  switch (need.need) {
    case Need::Name:
      return !platform::is_blank(stored);
    case Need::Id:
      return all_digits(stored);
    case Need::Longitude:
      return is_packed_coordinate(stored, kLongitudeFrom, kLongitudeTo);
    case Need::Latitude:
      return is_packed_coordinate(stored, kLatitudeFrom, kLatitudeTo);
    case Need::PostalCode:
      return platform::is_blank(stored) || (is_postal_code(stored.substr(0, kPostalCodeDigits)) &&
                                            platform::is_blank(stored.substr(kPostalCodeDigits)));
    case Need::PostalTown: {
      const std::string_view v = platform::r_trim_view(stored);
      return v.empty() || (v.size() > kPostalCodeDigits + 1 && is_postal_code(v.substr(0, kPostalCodeDigits)) &&
                           v[kPostalCodeDigits] == ' ' && v[kPostalCodeDigits + 1] != ' ');
    }
    case Need::Digit:
      return is_digit_of(stored, need);
    case Need::SheetNumber:
      return stored.starts_with(need.series) && all_digits(stored.substr(need.series.size(), kSheetDigits));
    case Need::Text:
      break;
  }
  return true;
}

std::string area_text(std::string_view what, std::string_view from, std::string_view to) {
  return std::string(what) + std::string(from) + " bis " + std::string(to);
}

// The form of the field's values as the message states it.
std::string form_text(const SourceField& need) {
  switch (need.need) {
    case Need::Name:
      return "einen Namen";
    case Need::Id:
      return digits_text(need.length);
    case Need::Longitude:
      return area_text("eine Länge ggmmss.z von "_cp, kLongitudeFrom, kLongitudeTo);
    case Need::Latitude:
      return area_text("eine Breite ggmmss.z von ", kLatitudeFrom, kLatitudeTo);
    case Need::PostalCode:
      return digits_text(kPostalCodeDigits) + " oder nichts";
    case Need::PostalTown:
      return digits_text(kPostalCodeDigits) + ", ein Leerzeichen und den Ort, oder nichts";
    case Need::Digit:
      return "eine Ziffer von " + std::string(1, need.lowest) + " bis " + std::string(1, need.highest);
    case Need::SheetNumber:
      return need.series + " und " + digits_text(kSheetDigits);
    case Need::Text:
      break;
  }
  return {};
}

// The other source table whose field of this name takes the value that `need` refuses: a table of
// that kind in this one's place (the place types tell main places from place parts). None when no
// other table takes it.
const SourceTableLayout* other_kind(std::string_view value, const SourceField& need, const SourceTableLayout& layout) {
  if (need.need != Need::Digit) return nullptr;
  for (const SourceTable source : kSourceTables) {
    const SourceTableLayout& other = source_layout(source);
    if (&other == &layout) continue;
    for (const SourceField& f : other.fields)
      if (f.name == need.name && f.need == Need::Digit && is_digit_of(value, f)) return &other;
  }
  return nullptr;
}

// The message for record r, whose value of the field lacks its form.
std::string value_refusal(const SourceTableLayout& layout, const SourceField& need, std::uint32_t r,
                          std::string_view value) {
  std::string message = "Datenfeld " + need.name + " in Satz " + std::to_string(r) + std::string(" enthält „"_cp) +
                        std::string(value) + std::string("“"_cp);
  if (const SourceTableLayout* other = other_kind(value, need, layout))
    message += std::string(" wie die Sätze von "_cp) + other->name;
  return message + ", erwartet " + form_text(need) + "!";
}

// A field whose values have a form, at its place in the table.
struct FormCheck {
  std::size_t field;
  const SourceField* need;
};

}  // namespace

std::string source_refusal(const platform::Table& table, const SourceTableLayout& layout) {
  if (std::string why = table_refusal(table, layout.dbf_fields()); !why.empty()) return why;
  const platform::DbfTable& t = table.dbf();
  std::vector<FormCheck> checks;
  checks.reserve(layout.fields.size());
  for (const SourceField& need : layout.fields) {
    const std::size_t f = table.field_pos(need.name) - 1;
    const platform::DbfField& field = t.fields()[f];
    if (const std::string want = expected(field, need); !want.empty())
      return "Datenfeld " + need.name + " ist " + shape_text(field) + ", erwartet " + want + "!";
    if (need.need != Need::Text) checks.push_back({f, &need});
  }
  // Record by record, so that each is read once.
  for (std::uint32_t r = 1; r <= t.record_count(); ++r) {
    const platform::RecordView record = t.record(r);
    if (record.deleted()) continue;
    for (const FormCheck& c : checks)
      if (const std::string_view stored = record.get(c.field); !has_form(stored, *c.need))
        return value_refusal(layout, *c.need, r, platform::r_trim_view(stored));
  }
  return {};
}

}  // namespace bx::core
