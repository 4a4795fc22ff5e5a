#pragma once
// The nine plain source tables from which the maintenance mode builds the register: their names
// and field layouts, and what the register needs of each field. The register source converter
// writes them in this order (giving each character field the width of its longest value); the
// widths of a layout are those of the register fields the values end up in.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/dbf.h"

namespace bx::core {

enum class SourceTable { OrtRef, OrtTlRef, Kreis, RegBez, Land, Tk25, Tk50, Tk100, Tk200 };

inline constexpr std::array<SourceTable, 9> kSourceTables = {
    SourceTable::OrtRef, SourceTable::OrtTlRef, SourceTable::Kreis, SourceTable::RegBez, SourceTable::Land,
    SourceTable::Tk25,   SourceTable::Tk50,     SourceTable::Tk100, SourceTable::Tk200};

// A field of a source table: name, type and usual width, and what the register needs of it: its
// type and width, and for a field whose values have a form, that form in every visible record
// (so that two fields of one type and width that swapped their names are told apart).
struct SourceField : platform::DbfField {
  enum class Need {
    Text,         // free text of any width: an address, a telephone number (a longer value is cut
                  // where its register field is narrower)
    Name,         // free text as Text, but never empty: the register finds the record by it
    Id,           // digits only, exactly as many as the field is wide, whose width the register's
                  // keys take over: a municipality, county, district or state id, a TK25 number
    Longitude,    // a packed coordinate "ggmmss.z" (eight characters, zero-padded) inside the
                  // register's area: 5 to 16 degrees east
    Latitude,     // the same from 47 to 56 degrees north, so that the two are never mistaken
    PostalCode,   // five digits, or blank (a place without one), in a field at least that wide
    PostalTown,   // five digits, a blank and the town; or blank
    Digit,        // a numeric field of one digit without decimals, every value one of the digits
                  // from `lowest` to `highest` (the place type: main places or place parts)
    SheetNumber,  // a character field wide enough for `series` and four digits, every value
                  // beginning with them (a longer value is cut to the register's six characters)
  };
  Need need = Need::Text;
  std::string series;                // SheetNumber: the series letters
  char lowest = '0', highest = '9';  // Digit: the values it takes
};

struct SourceTableLayout {
  std::string name;  // e.g. "ORTREF": the table lies in ORTREF/ORTREF.DBF
  std::vector<SourceField> fields;

  // The fields as a table of this kind holds them, each as wide as the register field it fills.
  std::vector<platform::DbfField> dbf_fields() const;
};

const SourceTableLayout& source_layout(SourceTable table);

}  // namespace bx::core
