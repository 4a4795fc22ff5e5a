#include "support/register_fixture.h"

#include <gtest/gtest.h>

#include "core/register/krypt.h"
#include "platform/text/cp1252.h"

namespace bx::test {

using namespace platform::literals;
using F = platform::DbfField;

void write_scrambled_table(const std::filesystem::path& file, const std::vector<F>& fields,
                           const std::vector<std::vector<std::string>>& rows) {
  std::string error;
  auto t = platform::DbfTable::make(fields, error);
  ASSERT_TRUE(t) << error;
  for (const auto& row : rows) {
    const auto n = t->append_blank();
    for (std::size_t f = 0; f < fields.size(); ++f)
      ASSERT_TRUE(t->put(n, f, fields[f].type == 'C' ? core::KRYPT(row[f]) : row[f]));
  }
  ASSERT_TRUE(t->save_as(file, error)) << error;
}

RegisterFixture::RegisterFixture() {
  std::filesystem::create_directory(data());
  std::filesystem::create_directory(index());
  paths_ = {data().string() + "/", index().string() + "/", "BLATTIX"};
  const auto d = data();
  write_scrambled_table(d / "TKME.DBF", {{"TK25NR", 'C', 4}, {"TK25NAME", 'C', 30}, {"AGSLAND", 'C', 2}, {"AGSORT", 'C', 8}},
                        {{"5025", "Erfurt West", "16", "16051000"},
                         {"4934", "Kassel West", "06", "06611000"},
                         {"5026", "Erfurt Ost", "16", "16051000"},
                         {"1523", "Rendsburg", "01", "01058135"},
                         {"6824", std::string("Öhringen"_cp), "08", "08126066"},
                         {"5030", "erbach", "06", "06437006"}});
  write_scrambled_table(d / "LAND.DBF",
                        {{"AGS", 'C', 2}, {"BUNDESLAND", 'C', 30}, {"BEZUG", 'C', 30}, {"BEHOERDE", 'C', 40},
                         {"STRASSE", 'C', 30}, {"PLZORT", 'C', 30}, {"TELEFON", 'C', 20}, {"FAX", 'C', 20}},
                        {{"16", std::string("Thüringen"_cp), "Landesamt", "TLBG", "Hohenwindenstr. 13a", "99086 Erfurt",
                          "0361 1", "0361 2"},
                         {"06", "Hessen", "Landesamt", "HVBG", "Schaperstr. 16", "65195 Wiesbaden", "0611 1", "0611 2"},
                         {"01", "Schleswig-Holstein", "Landesamt", "LVermGeo", "Mercatorstr. 1", "24106 Kiel", "0431 1",
                          "0431 2"}});
  write_scrambled_table(d / "ORT.DBF",
                        {{"ORT", 'C', 40}, {"AGS", 'C', 8}, {"LAENGE_B", 'C', 8}, {"BREITE_B", 'C', 8},
                         {"PLZZUS", 'C', 10}, {"TYP", 'N', 1}},
                        {{"Erbach", "06437006", "085940.0", "493930.0", "64711", "3"},
                         {"Kassel", "06611000", "092945.0", "511900.0", "34117", "1"},
                         {"Kasseler Au", "06611000", "093000.0", "511800.0", "", "7"},
                         {"Erfurt", "16051000", "110145.0", "505840.0", "99084", "1"},
                         {"Erfurt-Nord", "16051000", "110200.0", "510100.0", "", "6"},
                         {"Rendsburg", "01058135", "093945.0", "541820.0", "24768", "2"}});
  write_scrambled_table(d / "TKKL.DBF", {{"TKKLNR", 'C', 6}, {"TKKLNAME", 'C', 30}, {"TKKLTYP", 'C', 2}},
                        {{"L5130", "Erfurt", "L "}, {"C5130", "Erfurt", "C "}, {"CC5526", "Erfurt", "CC"}});
  write_scrambled_table(d / "KREIS.DBF", {{"KREIS", 'C', 40}, {"AGS", 'C', 5}, {"KFZ", 'C', 3}},
                        {{"Erfurt", "16051", "EF"}, {"Kassel", "06611", "KS"},
                         {std::string("Rendsburg-Eckernförde"_cp), "01058", "RD"}});
  write_scrambled_table(d / "REGBEZ.DBF", {{"REGBEZ", 'C', 30}, {"AGS", 'C', 3}},
                        {{"Kassel", "066"}, {"Darmstadt", "064"}});
}

}  // namespace bx::test
