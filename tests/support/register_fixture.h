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

// Writes a table whose character fields hold KRYPT of the given clear values (numeric fields
// stay clear).
void write_scrambled_table(const std::filesystem::path& file, const std::vector<platform::DbfField>& fields,
                           const std::vector<std::vector<std::string>>& rows);

}  // namespace bx::test
