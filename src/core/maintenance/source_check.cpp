#include "core/maintenance/source_check.h"

#include <algorithm>
#include <cstdint>

#include "core/register/table_check.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::core {

namespace {

using Need = SourceField::Need;
using namespace platform::literals;

constexpr std::size_t kSheetDigits = 4;

// A field's type and width as dBASE lists them, e.g. "C 30" or "N 3,1".
std::string shape_text(const platform::DbfField& f) {
  std::string s = std::string(1, f.type) + " " + std::to_string(f.length);
  if (f.type == 'N' && f.decimals != 0) s += "," + std::to_string(f.decimals);
  return s;
}

std::size_t sheet_number_width(const SourceField& need) { return need.series.size() + kSheetDigits; }

// What the register needs of the field, as the message states it; empty when `f` gives it.
std::string expected(const platform::DbfField& f, const SourceField& need) {
  switch (need.need) {
    case Need::Text:
      return f.type == 'C' ? std::string() : "C";
    case Need::Code:
      return f.type == 'C' && f.length == need.length ? std::string() : "C " + std::to_string(need.length);
    case Need::Digit:
      return f.type == 'N' && f.length == 1 && f.decimals == 0 ? std::string() : "N 1 ohne Nachkommastellen";
    case Need::SheetNumber:
      return f.type == 'C' && f.length >= sheet_number_width(need)
                 ? std::string()
                 : "C mit mindestens " + std::to_string(sheet_number_width(need)) + " Stellen";
  }
  return {};
}

bool is_sheet_number(std::string_view value, std::string_view series) {
  return value.size() >= series.size() + kSheetDigits && value.starts_with(series) &&
         std::all_of(value.begin() + static_cast<std::ptrdiff_t>(series.size()),
                     value.begin() + static_cast<std::ptrdiff_t>(series.size() + kSheetDigits),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The first visible record whose value of field f is no sheet number of the series; the reason.
std::string sheet_number_refusal(const platform::DbfTable& t, std::size_t f, const SourceField& need) {
  for (std::uint32_t r = 1; r <= t.record_count(); ++r) {
    const platform::RecordView record = t.record(r);
    if (record.deleted() || is_sheet_number(record.get(f), need.series)) continue;
    return "Datenfeld " + need.name + " in Satz " + std::to_string(r) + std::string(" enthält \""_cp) +
           platform::r_trim(record.get(f)) +
           "\", erwartet " + std::string(need.series) + " und vier Ziffern!";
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
    if (need.need == Need::SheetNumber)
      if (std::string why = sheet_number_refusal(t, f, need); !why.empty()) return why;
  }
  return {};
}

}  // namespace bx::core
