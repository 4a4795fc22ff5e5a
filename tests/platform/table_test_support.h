#pragma once
// Small tables and indexes made by the engine itself, shared by the table tests.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/table/table.h"

namespace bx::test {

struct Place {
  std::string name;
  int typ;
  bool deleted = false;
};

// Writes a table NAME C(10), TYP N(1) with the given rows.
void write_places(const std::filesystem::path& dbf, const std::vector<Place>& rows);

// Key of the name index: the name upper-cased (CP1252).
std::string upper_name_key(const platform::RecordView& r);

}  // namespace bx::test
