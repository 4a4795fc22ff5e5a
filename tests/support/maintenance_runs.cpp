/*
 * Prepares folders and source tables on disk with the core's own install and table code, so tests
 * start from what a real run leaves. The ASSERT macros end only the helper they stand in, so a
 * caller that builds on the result must check for a fatal failure itself.
 */
#include "support/maintenance_runs.h"

#include <gtest/gtest.h>

#include "core/maintenance/source_tables.h"
#include "core/maintenance/table_install.h"
#include "platform/sys/door.h"
#include "platform/table/dbf.h"

namespace bx::test {

namespace fs = std::filesystem;

void make_runs_folder(const fs::path& target, const std::string& name) {
  std::string error;
  const auto folder = platform::open_folder(target, error);
  ASSERT_TRUE(folder) << error;
  ASSERT_TRUE(core::make_install_folder(*folder, name, core::new_install_run(), error)) << error;
}

void rename_runs_folder(const fs::path& target, const std::string& from, const std::string& to) {
  std::string error;
  const auto folder = platform::open_folder(target, error);
  ASSERT_TRUE(folder) << error;
  const auto held = platform::open_folder(target / from, error);
  ASSERT_TRUE(held) << error;
  // The rename reports the other way round from its neighbours: a value is the reason it failed,
  // an empty result is success.
  const auto why = core::rename_install_folder(*folder, *held, from, to);
  ASSERT_FALSE(why) << *why;
}

void write_empty_sources(const fs::path& source) {
  for (const core::SourceTable table : core::kSourceTables) {
    const core::SourceTableLayout& layout = core::source_layout(table);
    std::string error;
    auto t = platform::DbfTable::make(layout.dbf_fields(), error);
    ASSERT_TRUE(t) << error;
    // Each table gets a folder of its own name: a layout named X goes to X/X.DBF.
    const fs::path folder = source / std::string(layout.name);
    fs::create_directories(folder);
    ASSERT_TRUE(t->save_as(folder / (std::string(layout.name) + ".DBF"), error)) << error;
  }
}

}  // namespace bx::test
