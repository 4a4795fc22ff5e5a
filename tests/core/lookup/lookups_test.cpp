/*
 * Checks the look-ups that turn a sheet number, a sheet or place name, or an administrative id
 * into another text or a position, using the registers set up by PositionRegister. Sheet numbers
 * and names may match by their beginning, and a miss gives an empty text, except for REGBEZAUSID,
 * which answers in words. The registers are shared state: a look-up must put back the order it
 * found, while the place filter stays on from one call to the next, so the calls in the place test
 * depend on their sequence.
 */
#include "core/lookup/lookups.h"

#include <gtest/gtest.h>

#include "support/position_register.h"
#include "core/register/globals.h"
#include "platform/text/cp1252.h"

namespace bx::core {
namespace {

using namespace bx::platform::literals;

class Lookups : public test::PositionRegister {};

TEST_F(Lookups, SheetLookUps) {
  EXPECT_EQ(NAMEAUSNUMMER("5025"), "Erfurt West");
  EXPECT_EQ(IDAUSNUMMER("5124"), "16067006");
  EXPECT_EQ(BEZUGAUSNUMMER("5025"), "Landesamt Erfurt");
  // Each field keeps its padding blanks, and the lines are joined with CR LF, so trimming a field
  // would change the expected text.
  EXPECT_EQ(ADRESSEAUSNUMMER("0700"),
            "HVBG                                    \r\nSchaperstr. 16                \r\n"
            "65195 Wiesbaden               \r\nTel.: 0611 1              \r\nFax:  0611 2              ");
  // A sheet without a state: no address, no supply source.
  EXPECT_EQ(ADRESSEAUSNUMMER("0699"), "");
  EXPECT_EQ(BEZUGAUSNUMMER("0699"), "");
  for (const char* missing : {"5126", "9999"}) {
    EXPECT_EQ(NAMEAUSNUMMER(missing), "");
    EXPECT_EQ(IDAUSNUMMER(missing), "");
    EXPECT_EQ(ADRESSEAUSNUMMER(missing), "");
    EXPECT_EQ(BEZUGAUSNUMMER(missing), "");
  }
}

// An empty key is a prefix of every entry, so a plain prefix search would stop at the first
// record. Each look-up therefore has to treat it as a miss.
TEST_F(Lookups, AnEmptyKeyFindsNothing) {
  // A point on no sheet leaves the sheet number empty; no look-up may take the first record.
  EXPECT_EQ(ADRESSEAUSNUMMER(""), "");
  EXPECT_EQ(BEZUGAUSNUMMER(""), "");
  EXPECT_EQ(NAMEAUSNUMMER(""), "");
  EXPECT_EQ(IDAUSNUMMER(""), "");
  EXPECT_EQ(ORTAUSID(""), "");
  EXPECT_EQ(KREISAUSID(""), "");
  EXPECT_EQ(LANDAUSID(""), "");
  EXPECT_EQ(REGBEZAUSID(""), "nicht vorhanden");
  EXPECT_EQ(IDAUSORT(""), "");
  std::string name;
  EXPECT_EQ(NUMMERAUSNAME(name), "");
  EXPECT_EQ(name, "");
  double lang = -1, breit = -1;
  EXPECT_EQ(GEOAUSORT("", lang, breit), "");
  EXPECT_EQ(GEOAUSID("", lang, breit), "");
  // Position outputs are written only on a find, so the -1 set beforehand survives both misses.
  EXPECT_EQ(lang, -1);
  EXPECT_EQ(breit, -1);
}

TEST_F(Lookups, SheetNumberByReferenceIsNormalised) {
  std::string nummer = "51";  // a prefix finds the first sheet in number order
  // The same string is key and output: a find replaces 51 with the full number 5124, and a miss
  // such as 5126 empties it.
  EXPECT_EQ(NAMEAUSNUMMER(nummer, &nummer), "Bad Tabarz");
  EXPECT_EQ(nummer, "5124");
  nummer = "5126";
  EXPECT_EQ(NAMEAUSNUMMER(nummer, &nummer), "");
  EXPECT_EQ(nummer, "");
}

TEST_F(Lookups, SheetNumberByNameInAnyCaseAndOnTwentyCharacters) {
  std::string name = "erfurt west";
  EXPECT_EQ(NUMMERAUSNAME(name), "5025");
  EXPECT_EQ(name, "Erfurt West");
  // "FRANKFURT AM MAIN WE" is exactly 20 characters, so the XXX behind it plays no part. The name
  // handed back is the full one, longer than the compared part.
  name = "FRANKFURT AM MAIN WEXXX";  // the first 20 characters decide
  EXPECT_EQ(NUMMERAUSNAME(name), "0700");
  EXPECT_EQ(name, "Frankfurt am Main West Nord");
  name = "Weimar";
  EXPECT_EQ(NUMMERAUSNAME(name), "");
  // A name that is not found stays as it was given, whereas NAMEAUSNUMMER empties its number on a
  // miss.
  EXPECT_EQ(name, "Weimar");
}

TEST_F(Lookups, AdministrationById) {
  EXPECT_EQ(KREISAUSID("16051"), "Erfurt");
  EXPECT_EQ(KREISAUSID("16999"), "");
  EXPECT_EQ(LANDAUSID("16"), "Thüringen"_cp);
  EXPECT_EQ(LANDAUSID("99"), "");
  EXPECT_EQ(REGBEZAUSID("064"), "Darmstadt");
  EXPECT_EQ(REGBEZAUSID("160"), "nicht vorhanden");
}

TEST_F(Lookups, PlacesFollowThePlaceFilterExceptOrtAusId) {
  double lang = -1, breit = -1;
  EXPECT_EQ(GEOAUSORT("erfurt-n", lang, breit), "");  // a place part, main places shown
  EXPECT_EQ(lang, -1);
  EXPECT_EQ(IDAUSORT("Erfurt-Nord"), "");
  EXPECT_EQ(GEOAUSID("16051001", lang, breit), "");
  // The id look-up finds the place part although the filter hides it from GEOAUSID, and it must
  // leave that filter in force for the calls that follow.
  EXPECT_EQ(ORTAUSID("16051001"), "Erfurt-Nord");
  EXPECT_EQ(DBLOKAL::nLetzterFilter, 1);
  EXPECT_EQ(GEOAUSORT("erfurt-n", lang, breit), "");  // the filter is still on

  oDbLokal->FILTERTYP(2);
  EXPECT_EQ(GEOAUSORT("erfurt-n", lang, breit), "Erfurt-Nord");
  EXPECT_EQ(lang, 110200.0);
  EXPECT_EQ(breit, 510100.0);
  EXPECT_EQ(ORTAUSID("16051000"), "Erfurt");
  // With main places hidden, the beginning "Erfurt" matches only the place part; the same key
  // would otherwise mean the town.
  EXPECT_EQ(GEOAUSORT("Erfurt", lang, breit), "Erfurt-Nord");  // main places hidden: the prefix finds the part

  // Main places must be visible again, or Gotha could not be found by the calls below.
  oDbLokal->FILTERTYP(1);
  EXPECT_EQ(GEOAUSORT("go", lang, breit), "Gotha");
  EXPECT_EQ(lang, 94205.5);
  EXPECT_EQ(breit, 505650.0);
  EXPECT_EQ(IDAUSORT("GOTHA"), "16067029");
  EXPECT_EQ(GEOAUSID("16067006xyz", lang, breit), "16067006");  // the first 8 characters
  EXPECT_EQ(lang, 93530.0);
}

// Results are ignored here; only the orders set beforehand matter. They must also survive a miss,
// which the id 999 stands for.
TEST_F(Lookups, EveryLookUpSetsTheServersOrderBack) {
  oDbTk25->set_order(3);
  oDbLand->set_order(2);
  oDbLokal->set_order(2);
  oDbKreis->set_order(2);
  oDbRegBez->set_order(2);
  double lang = 0, breit = 0;
  std::string name = "gotha";
  NAMEAUSNUMMER("5025");
  NUMMERAUSNAME(name);
  ADRESSEAUSNUMMER("5025");
  BEZUGAUSNUMMER("5025");
  IDAUSNUMMER("5025");
  ORTAUSID("16051000");
  GEOAUSORT("Erfurt", lang, breit);
  IDAUSORT("Erfurt");
  GEOAUSID("16051000", lang, breit);
  KREISAUSID("16051");
  REGBEZAUSID("999");
  LANDAUSID("16");
  EXPECT_EQ(oDbTk25->order(), 3u);
  EXPECT_EQ(oDbLand->order(), 2u);
  EXPECT_EQ(oDbLokal->order(), 2u);
  EXPECT_EQ(oDbKreis->order(), 2u);
  EXPECT_EQ(oDbRegBez->order(), 2u);
}

}  // namespace
}  // namespace bx::core
