/*
 * Checks the helpers that look up register records by key: scan_prefix, find, OrderScope and
 * name_key. Except for the name_key test, which needs no tables, the tests work on shared global
 * servers such as oDbTk25 and oDbLokal. A server keeps its order, filter and current record from
 * one statement to the next, so the sequence of calls within a test matters. The scans hand
 * records to a callback whose return value decides whether to go on, and the tests compare the
 * collected values in index order.
 */
#include "core/register/query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/register/globals.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"
#include "support/position_register.h"

namespace bx::core {
namespace {

using namespace bx::platform::literals;
using Names = std::vector<std::string>;

class Query : public test::PositionRegister {};

// Each named order selects the index file of that name, for every server.
TEST_F(Query, NamedOrdersSelectTheirIndexes) {
  struct Case {
    const DbServer& server;
    std::size_t order;
    const char* stem;
  };
  // Orders count from 1 while the list of index files counts from 0, so the loop compares order n
  // with entry n - 1. An enumerator out of step with that list would search by the wrong key.
  const Case cases[] = {
      {*oDbTk25, std::size_t(DBTK25::Order::Name), "TKMENAME"},
      {*oDbTk25, std::size_t(DBTK25::Order::Nummer), "TKMENR"},
      {*oDbTk25, std::size_t(DBTK25::Order::LandName), "TKMELAND"},
      {*oDbTk25, std::size_t(DBTK25::Order::Ort), "TKMEORT"},
      {*oDbLand, std::size_t(DBLAND::Order::Ags), "LAND"},
      {*oDbLand, std::size_t(DBLAND::Order::Name), "LANDNAME"},
      {*oDbLokal, std::size_t(DBLOKAL::Order::Name), "ORTORT"},
      {*oDbLokal, std::size_t(DBLOKAL::Order::Breite), "ORTBREIT"},
      {*oDbLokal, std::size_t(DBLOKAL::Order::LandName), "ORTLAND"},
      {*oDbLokal, std::size_t(DBLOKAL::Order::Ags), "ORTAGS"},
      {*oDbLokal, std::size_t(DBLOKAL::Order::RegBezName), "ORTREGBZ"},
      {*oDbLokal, std::size_t(DBLOKAL::Order::KreisName), "ORTKREIS"},
      {*oDbTkKl, std::size_t(DBTKKL::Order::Nummer), "TKKLNR"},
      {*oDbTkKl, std::size_t(DBTKKL::Order::SerieName), "TKKLNAME"},
      {*oDbKreis, std::size_t(DBKREIS::Order::Ags), "KRAGS"},
      {*oDbKreis, std::size_t(DBKREIS::Order::Name), "KRKREIS"},
      {*oDbRegBez, std::size_t(DBREGBEZ::Order::Ags), "RBAGS"},
      {*oDbRegBez, std::size_t(DBREGBEZ::Order::Name), "RBREGBEZ"},
  };
  for (const Case& c : cases) {
    // Fatal on purpose: the next line would read past the end of the list if the order were too
    // large.
    ASSERT_LE(c.order, c.server._AINDEXDATEIEN.size()) << c.stem;
    EXPECT_EQ(c.server._AINDEXDATEIEN[c.order - 1], c.stem);
  }
  EXPECT_EQ(oDbTk25->index_count(), 4u);
  EXPECT_EQ(oDbLokal->index_count(), 6u);
}

// The sheet numbers of a prefix scan, stopping after `limit` records.
Names sheet_numbers(DBTK25::Order order, std::string_view prefix, std::size_t limit = 100) {
  Names found;
  scan_prefix(*oDbTk25, order, prefix, [&](DBTK25& t) {
    found.push_back(t.TK25NR());
    // The record is stored before the limit is tested, so the one that reaches the limit is
    // included: with limit 2 the second visit returns false and two numbers come back.
    return found.size() < limit;
  });
  return found;
}

TEST_F(Query, PrefixScanReadsWhileTheKeyMatches) {
  // The vectors are compared element by element, so the index's sequence is checked too. Under
  // LandName "09", sheet 6025 comes last because the name, not the number, sorts within a state.
  const struct {
    DBTK25::Order order;
    const char* prefix;
    Names numbers;
  } cases[] = {
      {DBTK25::Order::Nummer, "50", {"5024", "5025", "5026"}},
      {DBTK25::Order::Nummer, "5025", {"5025"}},
      {DBTK25::Order::Nummer, "50251", {"5025"}},  // cut to the key's four characters
      {DBTK25::Order::Nummer, "59", {}},
      {DBTK25::Order::Nummer, "", {"0699", "0700", "5024", "5025", "5026", "5124", "5125", "6025", "6124", "6125"}},
      {DBTK25::Order::Name, "ERFURT", {"5026", "5025"}},  // "ERFURT OST" before "ERFURT WEST"
      {DBTK25::Order::Name, "FRANKFURT AM MAIN WEST SUED", {"0700"}},  // the name key's 20 characters decide
      {DBTK25::Order::Name, "erfurt", {}},  // the caller gives the key's form
      {DBTK25::Order::LandName, "09", {"6124", "6125", "6025"}},  // state, then name
      {DBTK25::Order::LandName, "16ERFURT", {"5026", "5025"}},
  };
  for (const auto& c : cases) EXPECT_EQ(sheet_numbers(c.order, c.prefix), c.numbers) << c.prefix;
}

TEST_F(Query, PrefixScanStopsWhenTheVisitSaysSoAndCountsWhatItVisited) {
  EXPECT_EQ(sheet_numbers(DBTK25::Order::Nummer, "5", 2), (Names{"5024", "5025"}));
  std::size_t seen = 0;
  const std::size_t visited = scan_prefix(*oDbTk25, DBTK25::Order::Nummer, "5", [&](DBTK25& t) {
    ++seen;
    return t.TK25NR() != "5026";
  });
  // The refused record counts as visited: 5024 and 5025 return true, 5026 returns false, which
  // makes three.
  EXPECT_EQ(visited, 3u);
  EXPECT_EQ(seen, 3u);
  EXPECT_EQ(oDbTk25->TK25NR(), "5026");  // on the record the visit refused
  EXPECT_EQ(scan_prefix(*oDbTk25, DBTK25::Order::Nummer, "7", [](DBTK25&) { return true; }), 0u);
}

TEST_F(Query, SearchesSetThePreviousOrderBack) {
  // Starts from an order other than the one searched; otherwise the check below would pass even if
  // nothing were set back.
  ASSERT_TRUE(oDbTk25->set_order(std::size_t(DBTK25::Order::Ort)));
  EXPECT_EQ(sheet_numbers(DBTK25::Order::Nummer, "51").size(), 2u);
  EXPECT_EQ(oDbTk25->order(), std::size_t(DBTK25::Order::Ort));

  ASSERT_TRUE(oDbLand->set_order(std::size_t(DBLAND::Order::Name)));
  ASSERT_TRUE(find(*oDbLand, DBLAND::Order::Ags, "16"));
  EXPECT_EQ(oDbLand->order(), std::size_t(DBLAND::Order::Name));
  // Setting the order back must not move the record pointer, or the caller would read another
  // state. The nine characters leave out the field's trailing blanks.
  EXPECT_EQ(oDbLand->BUNDESLAND().substr(0, 9), "Thüringen"_cp);  // the found record stays current
  // A failed search also restores the order, but leaves the server at the end of the file.
  EXPECT_FALSE(find(*oDbLand, DBLAND::Order::Ags, "99"));
  EXPECT_TRUE(oDbLand->eof());
  EXPECT_EQ(oDbLand->order(), std::size_t(DBLAND::Order::Name));

  {
    // The scope needs a name: an unnamed temporary would end with its own statement and set the
    // order back before the SEEK.
    const OrderScope scope(*oDbKreis, DBKREIS::Order::Name);
    EXPECT_EQ(oDbKreis->order(), std::size_t(DBKREIS::Order::Name));
    EXPECT_TRUE(oDbKreis->SEEK("GOTHA"));
  }
  EXPECT_EQ(oDbKreis->order(), std::size_t(DBKREIS::Order::Ags));
}

TEST_F(Query, PlaceScansFollowThePlaceFilter) {
  const auto places = [](std::string_view prefix) {
    Names found;
    scan_prefix(*oDbLokal, DBLOKAL::Order::Ags, prefix, [&](DBLOKAL& t) {
      found.push_back(platform::r_trim(t.ORT()));
      return true;
    });
    return found;
  };
  // The filter stays on the server until the next FILTERTYP call. 1 keeps places with TYP up to 4,
  // which hides Erfurt-Nord; 3 removes the filter and brings it back.
  oDbLokal->FILTERTYP(1);
  EXPECT_EQ(places("16051"), (Names{"Erfurt"}));
  oDbLokal->FILTERTYP(3);
  EXPECT_EQ(places("16051"), (Names{"Erfurt", "Erfurt-Nord"}));
  EXPECT_EQ(places("160510011"), (Names{"Erfurt-Nord"}));  // cut to the id's eight characters
}

TEST(QueryKeys, NameKeyIsTheFirstTwentyCharactersUpperCase) {
  // The cut falls inside "West", so names that differ only after the twentieth character share one
  // key.
  EXPECT_EQ(name_key("Frankfurt am Main West Nord"), "FRANKFURT AM MAIN WE");
  EXPECT_EQ(name_key("Öhringen"_cp), "ÖHRINGEN"_cp);
  EXPECT_EQ(name_key(""), "");
}

}  // namespace
}  // namespace bx::core
