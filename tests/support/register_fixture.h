#pragma once
// A small register written in the test: the six tables with scrambled text fields, a few
// sheets and places each, in a data folder; the index files go to a separate index folder.

#include <filesystem>
#include <string>
#include <vector>

#include "core/register/servers.h"
#include "support/paths.h"

namespace bx::test {

class RegisterFixture {
 public:
  RegisterFixture();
  std::filesystem::path data() const { return dir_.path() / "daten"; }
  std::filesystem::path index() const { return dir_.path() / "index"; }
  const core::RegisterPaths& paths() const { return paths_; }

 private:
  TempDir dir_;
  core::RegisterPaths paths_;
};

using Rows = std::vector<std::vector<std::string>>;

// Writes a table whose character fields hold KRYPT of the given clear values (numeric fields
// stay clear).
void write_scrambled_table(const std::filesystem::path& file, const std::vector<platform::DbfField>& fields,
                           const Rows& rows);
// Writes a register table into a folder under its file name and with its fields; each row holds
// the clear values in the table's field order.
void write_register_table(const std::filesystem::path& folder, core::RegisterTable table, const Rows& rows);

// Rows shared by the small registers around Erfurt: the sheets 5024 to 5026, 5124 and 5125, the
// states Thuringia and Hesse, the counties Erfurt and Gotha, the district Darmstadt.
Rows erfurt_sheets();
Rows erfurt_states();
Rows erfurt_counties();
Rows erfurt_districts();
// The rows of a, then those of b.
Rows joined(Rows a, const Rows& b);

// Opens the register written into folder / "daten" in the global servers (index files go to
// folder / "index") with the main places shown and an empty position; close_register closes it
// and empties the position again.
void open_register(const std::filesystem::path& folder);
void close_register();

}  // namespace bx::test
