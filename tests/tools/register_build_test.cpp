// The whole register built from the public register sources: converted, built and scrambled by
// the maintenance mode, then opened as the program opens it.

#include <gtest/gtest.h>

#include <fstream>

#include "core/maintenance/makedatabase.h"
#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "csv.h"
#include "platform/text/cp1252.h"
#include "source_writer.h"
#include "support/fake_services.h"
#include "support/paths.h"

namespace bx::tools {
namespace {

std::string trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The value of a column in the first row whose key column holds key (UTF-8 as in the source).
std::string source_value(const CsvFile& csv, std::string_view key_column, std::string_view key,
                         std::string_view column) {
  const std::size_t k = csv.column(key_column), c = csv.column(column);
  for (const CsvRecord& r : csv.records)
    if (r.fields[k] == key) return r.fields[c];
  throw std::runtime_error(csv.name + ": no row " + std::string(key));
}

std::uint32_t visible_records(core::DbServer& server) {
  std::uint32_t n = 0;
  for (server.go_top(); !server.eof(); server.skip()) ++n;
  return n;
}

class FullRegister : public ::testing::Test {
 protected:
  void SetUp() override {
    sources_ = test::register_sources_dir();
    if (sources_.empty()) GTEST_SKIP() << "the register sources (../shared/data/register) are absent";
  }
  void TearDown() override {
    core::DBSCHLIESSEN();
    core::DBLOKAL::nLetzterFilter = 0;
  }
  CsvFile source(const char* file) const { return read_csv(sources_ / file); }

  std::filesystem::path sources_;
};

TEST_F(FullRegister, BuildsFromThePublicSourcesAndOpens) {
  test::TempDir tables, data;
  std::vector<SourceTable> converted;
  std::string error;
  ASSERT_TRUE(convert_register(sources_, tables.path(), converted, error)) << error;
  std::ofstream(data.path() / std::string(core::kTargetMarker)) << "";

  test::FakeServices ui;
  ASSERT_TRUE(core::MAKEDATABASE({tables.path(), data.path(), "BLATTIX"}))
      << (ui.boxes.empty() ? "" : platform::cp1252_to_utf8(ui.boxes[0].text));
  // The maintenance mode leaves no index file; the first opening builds all eighteen.
  ASSERT_TRUE(core::DBOEFFNEN({data.folder(), data.folder(), "BLATTIX"}));
  ASSERT_EQ(ui.notices.size(), 2u);
  EXPECT_TRUE(ui.notices[1].text.starts_with("Die Indexdateien werden erneuert!"));
  std::size_t index_files = 0;
  for (const auto& e : std::filesystem::directory_iterator(data.path()))
    if (platform::cp1252_lower(e.path().filename().string()).ends_with(".ntx")) ++index_files;
  EXPECT_EQ(index_files, 18u);

  const CsvFile tk25 = source("tk25.csv"), orte = source("orte.csv"), laender = source("laender.csv");
  const CsvFile ortsteile = source("ortsteile.csv");

  // Sheet 5025 with its name, reference municipality and state exactly as the sources give them.
  ASSERT_TRUE(core::oDbTk25->set_order(2));
  ASSERT_TRUE(core::oDbTk25->SEEK("5025"));
  EXPECT_EQ(core::oDbTk25->TK25NR(), "5025");
  EXPECT_EQ(trim(core::oDbTk25->TK25NAME()),
            platform::utf8_to_cp1252(source_value(tk25, "TK25NR", "5025", "TK25NAME")));
  const std::string ags = core::oDbTk25->AGSORT();
  EXPECT_EQ(ags, source_value(tk25, "TK25NR", "5025", "AGSORT"));
  ASSERT_TRUE(core::oDbLokal->set_order(4));
  ASSERT_TRUE(core::oDbLokal->SEEK(ags));
  EXPECT_LE(core::oDbLokal->TYP(), 4.0);
  EXPECT_EQ(trim(core::oDbLokal->ORT()), platform::utf8_to_cp1252(source_value(orte, "AGS", ags, "ORT")));
  ASSERT_TRUE(core::oDbLand->SEEK(core::oDbTk25->AGSLAND()));
  EXPECT_EQ(trim(core::oDbLand->BUNDESLAND()),
            platform::utf8_to_cp1252(
                source_value(laender, "AGS", source_value(tk25, "TK25NR", "5025", "AGSLAND"), "BUNDESLAND")));

  // Every source row is in its table.
  EXPECT_EQ(visible_records(*core::oDbTk25), tk25.records.size());
  EXPECT_EQ(visible_records(*core::oDbLand), laender.records.size());
  EXPECT_EQ(visible_records(*core::oDbKreis), source("kreise.csv").records.size());
  EXPECT_EQ(visible_records(*core::oDbRegBez), source("regbez.csv").records.size());
  EXPECT_EQ(visible_records(*core::oDbTkKl), source("tkkl.csv").records.size());
  core::oDbLokal->FILTERTYP(1);
  EXPECT_EQ(visible_records(*core::oDbLokal), orte.records.size());
  core::oDbLokal->FILTERTYP(2);
  EXPECT_EQ(visible_records(*core::oDbLokal), ortsteile.records.size());
}

}  // namespace
}  // namespace bx::tools
