#include <gtest/gtest.h>

#include "platform/table/table.h"
#include "support/paths.h"
#include "table_test_support.h"

using namespace bx::platform;

namespace {

using bx::test::Place;

// Names in stored order; record 3 is deleted; "\xC4HREN" (ÄHREN) sorts after every ASCII name.
const std::vector<Place> kPlaces = {
    {"Berg", 1}, {"anna", 5}, {"Zeche", 2, true}, {"Berlin", 3}, {"Bern", 6}, {"\xC4hren", 1}, {"Berg", 2},
};

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bx::test::write_places(dir.path() / "PLACES.DBF", kPlaces);
    Table build;
    ASSERT_TRUE(build.open(dir.path() / "PLACES.DBF"));
    ASSERT_TRUE(build.create_index(dir.path() / "name.ntx", "upper(NAME)", bx::test::upper_name_key)) << build.error();
    ASSERT_TRUE(build.create_index(dir.path() / "typ.ntx", "str(TYP)",
                                   [](const RecordView& r) { return std::string(r.get("TYP")); }))
        << build.error();
    ASSERT_TRUE(t.open(dir.path() / "PLACES.DBF")) << t.error();
    ASSERT_TRUE(t.open_index(dir.path() / "name.ntx")) << t.error();
    ASSERT_TRUE(t.open_index(dir.path() / "typ.ntx")) << t.error();
  }

  // The names met when stepping from the top with skip(step) until end of file.
  std::vector<std::string> walk() {
    std::vector<std::string> names;
    for (t.go_top(); !t.eof(); t.skip()) names.push_back(trimmed(t.get("NAME")));
    return names;
  }

  bx::test::TempDir dir;
  Table t;
};

}  // namespace

TEST_F(TableTest, OrdersWalkTheVisibleRecordsAndKeepTheRecordWhenSwitched) {
  EXPECT_EQ(t.index_count(), 2u);
  EXPECT_EQ(t.order(), 1u);  // the first index opened is the current order
  EXPECT_EQ(t.key_text(), "upper(NAME)");
  EXPECT_EQ(t.key_text(2), "str(TYP)");
  EXPECT_EQ(walk(), (std::vector<std::string>{"anna", "Berg", "Berg", "Berlin", "Bern", "\xC4hren"}));
  // Equal keys keep the record-number order.
  t.go_top();
  t.skip();
  EXPECT_EQ(t.recno(), 1u);
  t.skip();
  EXPECT_EQ(t.recno(), 7u);

  ASSERT_TRUE(t.set_order(0));
  EXPECT_EQ(walk(), (std::vector<std::string>{"Berg", "anna", "Berlin", "Bern", "\xC4hren", "Berg"}));
  ASSERT_TRUE(t.set_order(2));
  EXPECT_EQ(walk(), (std::vector<std::string>{"Berg", "\xC4hren", "Berg", "Berlin", "anna", "Bern"}));

  t.go_to(4);  // Berlin; switching the order keeps it and the next step follows the new order
  ASSERT_TRUE(t.set_order(1));
  EXPECT_EQ(t.recno(), 4u);
  t.skip();
  EXPECT_EQ(trimmed(t.get("NAME")), "Bern");
  EXPECT_FALSE(t.set_order(3));
  EXPECT_EQ(t.order(), 1u);
  EXPECT_EQ(t.key_text(3), "");
}

TEST_F(TableTest, StepsStopAtBothEnds) {
  t.go_bottom();
  EXPECT_EQ(t.recno(), 6u);
  t.skip();
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.recno(), 8u);  // one past the last record
  EXPECT_EQ(t.get("NAME"), "          ");
  t.skip();
  EXPECT_TRUE(t.eof());
  t.skip(-1);  // from end of file back onto the last record
  EXPECT_EQ(t.recno(), 6u);
  t.skip(-4);
  EXPECT_EQ(t.recno(), 1u);
  t.skip(-2);  // before the first: stays on it with bof set
  EXPECT_TRUE(t.bof());
  EXPECT_FALSE(t.eof());
  EXPECT_EQ(t.recno(), 2u);
  t.skip(3);
  EXPECT_FALSE(t.bof());
  EXPECT_EQ(t.recno(), 4u);

  t.go_to(3);  // a deleted record can be gone to, but stepping leaves it
  EXPECT_EQ(t.recno(), 3u);
  EXPECT_TRUE(t.deleted());
  t.go_to(99);
  EXPECT_TRUE(t.eof());
  t.go_to(0);
  EXPECT_TRUE(t.eof());
}

TEST_F(TableTest, SeekFindsExactPrefixAndSoftPositions) {
  const struct {
    std::string key;
    bool soft;
    bool found;
    std::uint32_t recno;  // 0: end of file
  } cases[] = {
      {"BERG      ", false, true, 1},  // exact, first of two equal keys
      {"BER", false, true, 1},         // prefix: the first key that begins with it
      {"BERN", false, true, 5},
      {"BERLIN    X", false, true, 4},  // longer than the key: cut to the key size
      {"", false, true, 2},             // empty key: the first record in order
      {"BERM", false, false, 0},
      {"BERM", true, false, 5},         // soft: on the next greater key
      {"ZECHE", false, false, 0},       // deleted records are hidden
      {"ZECHE", true, false, 6},
      {"\xC4", false, true, 6},         // unsigned: 0xC4 sorts after 'Z'
      {"\xFF", true, false, 0},         // soft past the last key: end of file
      {"berg", false, false, 0},        // keys compare exactly, case included
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + (c.soft ? " soft" : ""));
    EXPECT_EQ(t.seek(c.key, c.soft), c.found);
    if (c.recno == 0) {
      EXPECT_TRUE(t.eof());
    } else {
      EXPECT_FALSE(t.eof());
      EXPECT_EQ(t.recno(), c.recno);
    }
  }
  ASSERT_TRUE(t.set_order(0));
  EXPECT_FALSE(t.seek("BERG"));
  EXPECT_FALSE(t.error().empty());
}

TEST_F(TableTest, FilterHidesRecordsFromSeekAndSteps) {
  t.set_filter([](const RecordView& r) { return r.number("TYP") <= 4; }, "_FIELD->TYP <= 4");
  EXPECT_EQ(t.filter_text(), "_FIELD->TYP <= 4");
  EXPECT_EQ(walk(), (std::vector<std::string>{"Berg", "Berg", "Berlin", "\xC4hren"}));
  EXPECT_FALSE(t.seek("BERN"));
  EXPECT_FALSE(t.seek("BERN", true));  // soft: on the next visible key
  EXPECT_EQ(t.recno(), 6u);
  t.clear_filter();
  EXPECT_TRUE(t.seek("BERN"));
  EXPECT_EQ(t.filter_text(), "");

  t.set_filter([](const RecordView&) { return false; }, "none");
  t.go_top();
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.bof());
  t.go_bottom();
  EXPECT_TRUE(t.eof());
}

TEST_F(TableTest, WritesNeedAnExclusiveTableWithoutOpenIndexes) {
  EXPECT_FALSE(t.put("NAME", "x"));
  EXPECT_NE(t.error().find("nur zum Lesen"), std::string::npos);

  Table w;
  ASSERT_TRUE(w.open(dir.path() / "PLACES.DBF", OpenMode::Exclusive));
  ASSERT_TRUE(w.open_index(dir.path() / "name.ntx"));
  EXPECT_FALSE(w.append_blank());
  EXPECT_NE(w.error().find("ohne ge\xF6" "ffnete Indexe"), std::string::npos);
  w.close_indexes();
  EXPECT_EQ(w.order(), 0u);
  ASSERT_TRUE(w.append_blank());
  EXPECT_EQ(w.recno(), 8u);
  EXPECT_TRUE(w.put("name", "Neu"));
  EXPECT_TRUE(w.put_number("TYP", 9));
  EXPECT_FALSE(w.put_number("TYP", 10));
  EXPECT_FALSE(w.put("PLZ", "1"));
  EXPECT_NE(w.error().find("PLZ"), std::string::npos);
  EXPECT_EQ(w.field_pos("TYP"), 2u);
  EXPECT_EQ(w.field_pos("PLZ"), 0u);
  ASSERT_TRUE(w.commit()) << w.error();

  ASSERT_TRUE(w.put("NAME", "Neuer"));
  ASSERT_TRUE(w.close()) << w.error();  // closing writes what was changed since

  Table r;
  ASSERT_TRUE(r.open(dir.path() / "PLACES.DBF"));
  EXPECT_EQ(r.record_count(), 8u);
  r.go_bottom();
  EXPECT_EQ(r.get("NAME"), "Neuer     ");
  EXPECT_EQ(r.number("TYP"), 9.0);
  EXPECT_FALSE(r.commit());
  EXPECT_NE(r.error().find("nur zum Lesen"), std::string::npos);
}

TEST(Table, ClosingReportsAChangeThatCannotBeWritten) {
  bx::test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  bx::test::write_places(dir.path() / "sub" / "T.DBF", {{"A", 1}});
  Table w;
  ASSERT_TRUE(w.open(dir.path() / "sub" / "T.DBF", OpenMode::Exclusive));
  ASSERT_TRUE(w.put("NAME", "B"));
  std::filesystem::remove_all(dir.path() / "sub");
  EXPECT_FALSE(w.close());
  EXPECT_NE(w.error().find("T.DBF"), std::string::npos) << w.error();
  EXPECT_FALSE(w.used());
}

TEST_F(TableTest, CopyToFollowsTheOrderAndFilterAndAppendFromAddsRecords) {
  t.set_filter([](const RecordView& r) { return r.number("TYP") != 2; }, "TYP != 2");
  ASSERT_TRUE(t.copy_to(dir.path() / "COPY.DBF", {"NAME"})) << t.error();
  Table c;
  ASSERT_TRUE(c.open(dir.path() / "COPY.DBF", OpenMode::Exclusive));
  EXPECT_EQ(c.field_count(), 1u);
  std::vector<std::string> names;
  for (c.go_top(); !c.eof(); c.skip()) names.push_back(trimmed(c.get("NAME")));
  EXPECT_EQ(names, (std::vector<std::string>{"anna", "Berg", "Berlin", "Bern", "\xC4hren"}));

  ASSERT_TRUE(c.append_from(dir.path() / "PLACES.DBF", {"NAME"})) << c.error();
  EXPECT_EQ(c.record_count(), 11u);  // 5 + the 6 records that are not deleted
  EXPECT_FALSE(c.append_from(dir.path() / "NONE.DBF", {}));
  EXPECT_FALSE(t.copy_to(dir.path() / "BAD.DBF", {"PLZ"}));
}

TEST(Table, CreateIndexReplacesTheOpenIndexesAndClosedTablesRefuseWork) {
  bx::test::TempDir dir;
  Table t;
  ASSERT_TRUE(t.create(dir.path() / "NEW.DBF", {{"NAME", 'C', 10, 0}, {"TYP", 'N', 1, 0}})) << t.error();
  EXPECT_TRUE(t.eof());
  for (const char* n : {"b", "c", "a"}) {
    ASSERT_TRUE(t.append_blank());
    ASSERT_TRUE(t.put("NAME", n));
  }
  ASSERT_TRUE(t.commit());
  ASSERT_TRUE(t.create_index(dir.path() / "one.ntx", "NAME", bx::test::upper_name_key));
  ASSERT_TRUE(t.create_index(dir.path() / "two.ntx", "TYP", [](const RecordView& r) { return std::string(r.get("TYP")); }));
  EXPECT_EQ(t.index_count(), 1u);
  EXPECT_EQ(t.key_text(), "TYP");
  EXPECT_FALSE(t.create_index(dir.path() / "zero.ntx", "EMPTY", [](const RecordView&) { return std::string(); }));
  EXPECT_NE(t.error().find("Schl\xFCssell\xE4nge 0"), std::string::npos) << t.error();

  t.close();
  EXPECT_FALSE(t.used());
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.get("NAME"), "");
  EXPECT_FALSE(t.seek("A"));
  EXPECT_FALSE(t.open_index(dir.path() / "one.ntx"));
  EXPECT_FALSE(t.append_blank());
  EXPECT_FALSE(t.open(dir.path() / "MISSING.DBF"));
  EXPECT_NE(t.error().find("MISSING.DBF"), std::string::npos);
}
