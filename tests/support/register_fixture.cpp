/*
 * Writes small registers to disk from rows of clear text, and opens or closes one in the global
 * servers. Rows go through write_register_table, which takes the file name and fields from the
 * table's definition, to write_scrambled_table, which scrambles the character fields and saves the
 * file. The fixture's constructor writes its tables this way but opens nothing. open_register and
 * close_register change global state that outlasts a test, so a test that calls the first needs
 * the second as well.
 */
#include "support/register_fixture.h"

#include <gtest/gtest.h>

#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "core/register/krypt.h"
#include "core/register/open_close.h"
#include "platform/text/cp1252.h"

namespace bx::test {

using namespace platform::literals;
using F = platform::DbfField;

// A failed ASSERT returns from this function alone: the caller goes on, for instance with the
// fixture's next table, while the test is already marked as failed.
void write_scrambled_table(const std::filesystem::path& file, const std::vector<F>& fields, const Rows& rows) {
  std::string error;
  auto t = platform::DbfTable::make(fields, error);
  ASSERT_TRUE(t) << error;
  for (const auto& row : rows) {
    const auto n = t->append_blank();
    // The fields set the count, so a row needs at least as many values as there are fields;
    // further values are ignored.
    for (std::size_t f = 0; f < fields.size(); ++f)
      ASSERT_TRUE(t->put(n, f, fields[f].type == 'C' ? core::KRYPT(row[f]) : row[f]));
  }
  ASSERT_TRUE(t->save_as(file, error)) << error;
}

void write_register_table(const std::filesystem::path& folder, core::RegisterTable table, const Rows& rows) {
  const core::TableDefinition& def = core::table_definition(table);
  write_scrambled_table(folder / def.file, def.dbf_fields(), rows);
}

// The keys agree across these row sets: 16067029 begins with 16067, Gotha's key in
// erfurt_counties, and with 16, the key of Thüringen in erfurt_states. A new row should keep to
// that.
Rows erfurt_sheets() {
  return {{"5024", "Gotha", "16", "16067029"},
          {"5025", "Erfurt West", "16", "16051000"},
          {"5026", "Erfurt Ost", "16", "16051000"},
          {"5124", "Bad Tabarz", "16", "16067006"},
          {"5125", "Friedrichroda", "16", "16067024"}};
}

Rows erfurt_states() {
  return {{std::string("Thüringen"_cp), "16", "Landesamt Erfurt", "TLBG", "99086 Erfurt", "Hohenwindenstr. 13a",
           "0361 1", "0361 2"},
          {"Hessen", "06", "HVBG Wiesbaden", "HVBG", "65195 Wiesbaden", "Schaperstr. 16", "0611 1", "0611 2"}};
}

Rows erfurt_counties() { return {{"Erfurt", "16051", "EF"}, {"Gotha", "16067", "GTH"}}; }

Rows erfurt_districts() { return {{"Darmstadt", "064"}}; }

// Since a is a copy, it can grow in place, and joined(x, x) works too.
Rows joined(Rows a, const Rows& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void open_register(const std::filesystem::path& folder) {
  std::filesystem::create_directory(folder / "index");
  // Reset before the servers open, so that a value left by an earlier test has no part in the
  // opening.
  core::DBLOKAL::nLetzterFilter = 0;
  // The tables must already be in "daten". A failure returns here, before oDbLokal is used.
  ASSERT_TRUE(core::DBOEFFNEN({(folder / "daten").string() + "/", (folder / "index").string() + "/", "BLATTIX"}));
  core::oDbLokal->FILTERTYP(1);
  core::LOESCHEN();
}

// The filter value and the position are not left to the closing of the servers: both are cleared
// here, or the next test would start with them.
void close_register() {
  core::DBSCHLIESSEN();
  core::DBLOKAL::nLetzterFilter = 0;
  core::LOESCHEN();
}

RegisterFixture::RegisterFixture() {
  std::filesystem::create_directory(data());
  std::filesystem::create_directory(index());
  paths_ = {data().string() + "/", index().string() + "/", "BLATTIX"};
  const auto d = data();
  // The rows are deliberately uneven input for sorting and lookup: they follow neither number nor
  // name, "erbach" starts with a small letter, and state 08 of Öhringen has no row in the Land
  // table below.
  write_register_table(d, core::RegisterTable::Tk25,
                       {{"5025", "Erfurt West", "16", "16051000"},
                        {"4934", "Kassel West", "06", "06611000"},
                        {"5026", "Erfurt Ost", "16", "16051000"},
                        {"1523", "Rendsburg", "01", "01058135"},
                        {"6824", std::string("Öhringen"_cp), "08", "08126066"},
                        {"5030", "erbach", "06", "06437006"}});
  write_register_table(d, core::RegisterTable::Land,
                       {{std::string("Thüringen"_cp), "16", "Landesamt", "TLBG",
                         "99086 Erfurt", "Hohenwindenstr. 13a", "0361 1", "0361 2"},
                        {"Hessen", "06", "Landesamt", "HVBG",
                         "65195 Wiesbaden", "Schaperstr. 16", "0611 1", "0611 2"},
                        {"Schleswig-Holstein", "01", "Landesamt", "LVermGeo",
                         "24106 Kiel", "Mercatorstr. 1", "0431 1", "0431 2"}});
  // Kassel and Kasseler Au, like Erfurt and Erfurt-Nord, share a key and the start of their names,
  // so a search by prefix meets two rows where the whole name meets one.
  write_register_table(d, core::RegisterTable::Lokal,
                       {{"Erbach", "06437006", "085940.0", "493930.0", "64711", "3"},
                        {"Kassel", "06611000", "092945.0", "511900.0", "34117", "1"},
                        {"Kasseler Au", "06611000", "093000.0", "511800.0", "", "7"},
                        {"Erfurt", "16051000", "110145.0", "505840.0", "99084", "1"},
                        {"Erfurt-Nord", "16051000", "110200.0", "510100.0", "", "6"},
                        {"Rendsburg", "01058135", "093945.0", "541820.0", "24768", "2"}});
  // The last field is two characters wide in each row, which is why L and C carry a blank.
  write_register_table(d, core::RegisterTable::TkKl,
                       {{"L5130", "Erfurt", "L "}, {"C5130", "Erfurt", "C "}, {"CC5526", "Erfurt", "CC"}});
  write_register_table(d, core::RegisterTable::Kreis,
                       {{"Erfurt", "16051", "EF"}, {"Kassel", "06611", "KS"},
                        {std::string("Rendsburg-Eckernförde"_cp), "01058", "RD"}});
  // These keys are the first three digits of the longer ones: 06611000 leads to 066 Kassel and
  // 06437006 to 064 Darmstadt.
  write_register_table(d, core::RegisterTable::RegBez,
                       {{"Kassel", "066"}, {"Darmstadt", "064"}});
}

}  // namespace bx::test
