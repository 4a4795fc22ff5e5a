#include "core/maintenance/source_check.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

// A field's type and width as dBASE lists them, e.g. "C 30" or "N 3,1".
std::string shape_text(const platform::DbfField& f) {
  std::string s = std::string(1, f.type) + " " + std::to_string(f.length);
  if (f.type == 'N' && f.decimals != 0) s += "," + std::to_string(f.decimals);
  return s;
}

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

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view s) { return std::all_of(s.begin(), s.end(), is_digit); }

// "ggmmss.z" with minutes and seconds below 60, from `from` to `to`.
bool is_packed_coordinate(std::string_view v, std::string_view from, std::string_view to) {
  return v.size() == from.size() && all_digits(v.substr(0, 6)) && v[6] == '.' && is_digit(v[7]) &&
         v.substr(2, 2) < "60" && v.substr(4, 2) < "60" && v >= from && v <= to;
}

bool is_postal_code(std::string_view v) { return v.size() == kPostalCodeDigits && all_digits(v); }

// Whether a value (without its trailing blanks) has the form that the field's values need.
bool has_form(std::string_view v, const SourceField& need) {
  switch (need.need) {
    case Need::Id:
      return v.size() == need.length && all_digits(v);
    case Need::Longitude:
      return is_packed_coordinate(v, kLongitudeFrom, kLongitudeTo);
    case Need::Latitude:
      return is_packed_coordinate(v, kLatitudeFrom, kLatitudeTo);
    case Need::PostalCode:
      return v.empty() || is_postal_code(v);
    case Need::PostalTown:
      return v.empty() || (v.size() > kPostalCodeDigits + 1 && is_postal_code(v.substr(0, kPostalCodeDigits)) &&
                           v[kPostalCodeDigits] == ' ' && v[kPostalCodeDigits + 1] != ' ');
    case Need::SheetNumber:
      return v.size() >= sheet_number_width(need) && v.starts_with(need.series) &&
             all_digits(v.substr(need.series.size(), kSheetDigits));
    case Need::Text:
    case Need::Digit:
      break;
  }
  return true;
}

std::string area_text(std::string_view what, std::string_view from, std::string_view to) {
  return std::string(what) + std::string(from) + " bis " + std::string(to);
}

// The form of the field's values as the message states it; empty for a field without one.
std::string form_text(const SourceField& need) {
  switch (need.need) {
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
    case Need::SheetNumber:
      return need.series + " und " + digits_text(kSheetDigits);
    case Need::Text:
    case Need::Digit:
      break;
  }
  return {};
}

// The first visible record whose value of field f lacks the field's form; the reason.
std::string form_refusal(const platform::DbfTable& t, std::size_t f, const SourceField& need) {
  const std::string form = form_text(need);
  if (form.empty()) return {};
  for (std::uint32_t r = 1; r <= t.record_count(); ++r) {
    const platform::RecordView record = t.record(r);
    const std::string_view value = platform::r_trim_view(record.get(f));
    if (record.deleted() || has_form(value, need)) continue;
    return "Datenfeld " + need.name + " in Satz " + std::to_string(r) + std::string(" enthält \""_cp) +
           std::string(value) + "\", erwartet " + form + "!";
  }
  return {};
}

}  // namespace

std::string source_refusal(const platform::Table& table, const SourceTableLayout& layout) {
  if (std::string why = table_refusal(table, layout.dbf_fields()); !why.empty()) return why;
  const platform::DbfTable& t = table.dbf();
  for (const SourceField& need : layout.fields) {
    const std::size_t f = table.field_pos(need.name) - 1;
    const platform::DbfField& field = t.fields()[f];
    if (const std::string want = expected(field, need); !want.empty())
      return "Datenfeld " + need.name + " ist " + shape_text(field) + ", erwartet " + want + "!";
    if (std::string why = form_refusal(t, f, need); !why.empty()) return why;
  }
  return {};
}

}  // namespace bx::core
