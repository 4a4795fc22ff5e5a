#pragma once
// The plain source tables of the register build, made from the public register sources
// (UTF-8 CSV): ORTREF, ORTTLREF, KREIS, REGBEZ, LAND, TK25, TK50, TK100, TK200. Only the register
// columns are taken over; every value is checked (no control characters, no value of a key column
// such as a sheet number or an id twice, no state, district or county name twice as the lists
// find it: upper-cased, districts and counties by the beginning their name index keys) and turned
// into Windows-1252, and each character field gets the width of its longest value.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace bx::tools {

struct SourceField {
  std::string name;
  char type = 'C';  // 'C' character, 'N' numeric (no decimals)
  std::size_t width = 1;
};

struct SourceTable {
  std::string name;  // e.g. "ORTREF": written as ORTREF/ORTREF.DBF
  std::vector<SourceField> fields;
  std::vector<std::vector<std::string>> rows;  // Windows-1252 values in field order
};

// Reads and checks the seven CSV files in folder; throws SourceError naming the file and line
// of the first faulty row. Returns the nine tables in the order listed above.
std::vector<SourceTable> convert_register_sources(const std::filesystem::path& folder);

// The CSV files that convert_register_sources reads.
const std::vector<std::string>& register_source_files();

}  // namespace bx::tools
