/*
 * Exercises the dBASE III table: building it in memory, saving, reopening, committing, copying and
 * appending, and the refusal of damaged files. Tests that need data start from one three-record
 * table and, where files matter, write it into a temporary folder and check the raw bytes or the
 * table read back. Static assertions settle at compile time which calls a temporary table or index
 * accepts. Record numbers count from 1, field positions from 0.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/atomic_file.h"
#include "platform/table/dbf.h"
#include "platform/table/ntx.h"
#include "platform/table/table.h"
#include "support/paths.h"

using namespace bx::platform;
namespace fs = std::filesystem;

namespace {

// A record of this sample is 1 + 8 + 5 + 3 = 17 bytes, the first being the deletion mark. One
// field is given as "name" so that tests can see it stored as NAME. TYP is 3 wide with 1 decimal,
// so 7.5 fills it exactly.
DbfTable people() {
  std::string error;
  auto t = DbfTable::make({{"name", 'C', 8, 0}, {"AGS", 'C', 5, 0}, {"TYP", 'N', 3, 1}}, error);
  EXPECT_TRUE(t) << error;
  const struct {
    const char* name;
    const char* ags;
    double typ;
  } rows[] = {{"Anna", "01001", 1}, {"Bernd", "02002", 7.5}, {"Carla", "03003", 2}};
  for (const auto& r : rows) {
    const auto n = t->append_blank();
    EXPECT_TRUE(t->put(n, 0, r.name));
    EXPECT_TRUE(t->put(n, 1, r.ags));
    EXPECT_TRUE(t->put_number(n, 2, r.typ));
  }
  return std::move(*t);
}

std::string file_bytes(const fs::path& p) {
  std::string s;
  EXPECT_TRUE(read_file(p, s));
  return s;
}

void write_bytes(const fs::path& p, const std::string& bytes) {
  // Binary mode keeps line-end bytes as they are, and the explicit length lets zero bytes through.
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // caller opens it.
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Views of a table's records and of an index's keys come only from a table or index held in a
// variable: a temporary one, and a factory's result that is not held (DbfTable::make(...)->...),
// cannot hand one out, so no view outlives what it views.
template <class T>
concept GivesRecord = requires(T&& t) { std::forward<T>(t).record(1u); };
// In each of these concepts a T that is an lvalue reference makes forward yield an object held in
// a variable, while a plain T makes it yield an rvalue, like a temporary. The ampersand in the
// argument thus chooses the question.
template <class T>
concept GivesBlankRecord = requires(T&& t) { std::forward<T>(t).blank_record(); };
template <class T>
concept GivesRecordThroughArrow = requires(T&& t) { std::forward<T>(t)->record(1u); };
template <class T>
concept GivesCurrentRecord = requires(T&& t) { std::forward<T>(t).record(); };
template <class T>
concept GivesField = requires(T&& t) {
  std::forward<T>(t).get("NAME");
  std::forward<T>(t).get(std::size_t{1});
};
template <class T>
concept GivesKey = requires(T&& t) { std::forward<T>(t).key(0); };
template <class T>
concept GivesKeyThroughArrow = requires(T&& t) { std::forward<T>(t)->key(0); };

// The const rvalue is asked about separately because it could still bind to a const & overload
// even where the non-const rvalue is refused.
static_assert(GivesRecord<DbfTable&> && GivesRecord<const DbfTable&>);
static_assert(!GivesRecord<DbfTable> && !GivesRecord<const DbfTable>);
static_assert(GivesBlankRecord<const DbfTable&> && !GivesBlankRecord<DbfTable> && !GivesBlankRecord<const DbfTable>);
using MadeTable = decltype(DbfTable::make({}, std::declval<std::string&>()));
using OpenedTable = decltype(DbfTable::open(std::filesystem::path(), std::declval<std::string&>()));
using ParsedTable = decltype(DbfTable::parse({}, {}, std::declval<std::string&>()));
// The result type with an ampersand stands for a result held in a variable, where the table lives
// on; the bare type is a result used within one expression, whose table is gone at its end.
static_assert(GivesRecordThroughArrow<MadeTable&> && GivesRecordThroughArrow<const MadeTable&>);
static_assert(!GivesRecordThroughArrow<MadeTable> && !GivesRecordThroughArrow<const MadeTable>);
static_assert(!GivesRecordThroughArrow<OpenedTable> && !GivesRecordThroughArrow<ParsedTable>);
static_assert(GivesCurrentRecord<const Table&> && !GivesCurrentRecord<Table> && !GivesCurrentRecord<const Table>);
static_assert(GivesField<const Table&> && !GivesField<Table> && !GivesField<const Table>);
static_assert(GivesKey<const NtxIndex&> && !GivesKey<NtxIndex> && !GivesKey<const NtxIndex>);
using BuiltIndex = decltype(NtxIndex::build({}, 0, {}, false, std::declval<std::string&>()));
using OpenedIndex = decltype(NtxIndex::open(std::filesystem::path(), std::declval<std::string&>()));
using ParsedIndex = decltype(NtxIndex::parse({}, {}, std::declval<std::string&>()));
static_assert(GivesKeyThroughArrow<BuiltIndex&>);
static_assert(!GivesKeyThroughArrow<BuiltIndex> && !GivesKeyThroughArrow<OpenedIndex> &&
              !GivesKeyThroughArrow<ParsedIndex>);

}  // namespace

// What a temporary table hands out by reference elsewhere comes as a value of its own.
TEST(Dbf, ReferencesOfATemporaryTableAreValues) {
  // Binding a returned value to a const reference extends its life to the end of the test. A
  // reference into the temporary table would dangle after this statement.
  const std::vector<DbfField>& fields = people().fields();
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].name, "NAME");
  const TableStamp& stamp = people().stamp();
  EXPECT_EQ(stamp, TableStamp{});
  std::string error;
  const std::string& key_text = NtxIndex::build("NAME", 4, {{"ab", 1}}, false, error).value().key_text();
  EXPECT_EQ(key_text, "NAME");
}

TEST(Dbf, WrittenTableHasTheDbaseIIILayoutAndReadsBack) {
  bx::test::TempDir dir;
  DbfTable t = people();
  ASSERT_TRUE(t.set_deleted(2, true));
  std::string error;
  ASSERT_TRUE(t.save_as(dir.path() / "P.DBF", error)) << error;

  const std::string bytes = file_bytes(dir.path() / "P.DBF");
  // Main header, one 32-byte descriptor for each of the three fields and the terminator: 129
  // bytes. With three 17-byte records and the end byte the file has 129 + 51 + 1 = 181 bytes.
  const std::size_t header_len = 32 + 3 * 32 + 1;
  const std::size_t record_len = 1 + 8 + 5 + 3;
  ASSERT_EQ(bytes.size(), header_len + 3 * record_len + 1);
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 3u);  // record count
  // The length is stored low byte first. The casts matter where char is signed: the byte for 129
  // would otherwise widen to a negative number.
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8, header_len);
  EXPECT_EQ(static_cast<unsigned char>(bytes[10]), record_len);
  EXPECT_EQ(bytes.substr(32, 5), std::string("NAME\0", 5));  // names are stored upper case
  EXPECT_EQ(bytes[32 + 32 + 32 + 11], 'N');
  EXPECT_EQ(bytes[header_len - 1], 0x0D);
  EXPECT_EQ(bytes.back(), 0x1A);
  // The leading space is the deletion mark of a live record; record 2, at byte 129 + 17 = 146,
  // carries an asterisk there instead.
  EXPECT_EQ(bytes.substr(header_len, record_len), std::string(" Anna    01001" "1.0"));
  EXPECT_EQ(bytes[header_len + record_len], '*');

  auto r = DbfTable::open(dir.path() / "P.DBF", error);
  ASSERT_TRUE(r) << error;
  ASSERT_EQ(r->record_count(), 3u);
  ASSERT_EQ(r->field_count(), 3u);
  EXPECT_EQ(r->fields()[2].decimals, 1);
  EXPECT_EQ(r->record(1).get("Name"), "Anna    ");
  EXPECT_EQ(r->record(3).get("ags"), "03003");
  EXPECT_DOUBLE_EQ(r->record(2).number("TYP"), 7.5);
  EXPECT_TRUE(r->deleted(2));
  EXPECT_FALSE(r->deleted(1));
  EXPECT_EQ(r->record(4).get("NAME"), "        ");  // past the end: blank record
  EXPECT_FALSE(r->field_index("NOPE"));
}

// Text is cut to the field's width, while a number too wide for its field is refused with false. A
// number given as text is right-aligned and gets no decimals added: "42" becomes " 42", since
// "42.0" would need four places.
TEST(Dbf, PutCutsCharactersToTheWidthAndRefusesNumbersThatDoNotFit) {
  DbfTable t = people();
  EXPECT_TRUE(t.put(1, 1, "L51001234"));
  EXPECT_EQ(t.record(1).get(1), "L5100");
  EXPECT_TRUE(t.put(1, 2, "42"));
  EXPECT_EQ(t.record(1).get(2), " 42");
  EXPECT_FALSE(t.put_number(1, 2, 1234.0));
  EXPECT_FALSE(t.put(1, 2, "1234"));
  EXPECT_FALSE(t.put(9, 0, "x"));
  EXPECT_FALSE(t.put(1, 9, "x"));
}

// A value with no characters behind it at all (as a reader gives for a field a table lacks)
// blanks the field, a text field and a number field alike.
TEST(Dbf, PutOfAnEmptyValueBlanksTheField) {
  DbfTable t = people();
  ASSERT_TRUE(t.put(1, 1, "L5100"));
  ASSERT_TRUE(t.put(1, 2, "42"));
  // A default string_view has a null data pointer, which one made from an empty literal would not
  // have.
  EXPECT_TRUE(t.put(1, 1, std::string_view()));
  EXPECT_TRUE(t.put(1, 2, std::string_view()));
  EXPECT_EQ(t.record(1).get(1), "     ");
  EXPECT_EQ(t.record(1).get(2), "   ");
}

TEST(Dbf, MakeRefusesBadStructures) {
  // In turn: no fields, an empty name, a name of 11 characters where 10 are allowed, a text width
  // of 0, a number width of 21, and two names that become equal in upper case.
  const std::vector<std::vector<DbfField>> bad = {
      {},
      {{"", 'C', 4, 0}},
      {{"ELEVENCHARS", 'C', 4, 0}},
      {{"A", 'C', 0, 0}},
      {{"A", 'N', 21, 0}},
      {{"A", 'C', 4, 0}, {"a", 'C', 2, 0}},
  };
  for (const auto& fields : bad) {
    std::string error;
    EXPECT_FALSE(DbfTable::make(fields, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(Dbf, CopyTakesTheListedFieldsOfTheGivenRecordsInOrder) {
  bx::test::TempDir dir;
  const DbfTable t = people();
  std::string error;
  // Both lists set the order of the result: record 3 becomes record 1, and AGS comes first
  // although it is the second field of the source.
  ASSERT_TRUE(copy_table(t, {3, 1}, {"AGS", "NAME"}, dir.path() / "C.DBF", error)) << error;
  auto c = DbfTable::open(dir.path() / "C.DBF", error);
  ASSERT_TRUE(c) << error;
  ASSERT_EQ(c->field_count(), 2u);
  EXPECT_EQ(c->fields()[0].name, "AGS");
  ASSERT_EQ(c->record_count(), 2u);
  EXPECT_EQ(c->record(1).get("NAME"), "Carla   ");
  EXPECT_EQ(c->record(2).get("AGS"), "01001");

  EXPECT_FALSE(copy_table(t, {1}, {"AGS", "PLZZUS"}, dir.path() / "D.DBF", error));
  EXPECT_NE(error.find("PLZZUS"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "D.DBF"));
}

TEST(Dbf, AppendTakesOnlyListedFieldsAndSkipsDeletedRecords) {
  DbfTable src = people();
  ASSERT_TRUE(src.set_deleted(2, true));
  std::string error;
  auto dst = DbfTable::make({{"NAME", 'C', 4, 0}, {"TYP", 'N', 4, 2}, {"AGS", 'C', 5, 0}}, error);
  ASSERT_TRUE(dst);
  ASSERT_TRUE(append_table(*dst, src, {"NAME", "TYP"}, error)) << error;
  ASSERT_EQ(dst->record_count(), 2u);
  EXPECT_EQ(dst->record(1).get("NAME"), "Anna");
  EXPECT_EQ(dst->record(2).get("NAME"), "Carl");        // cut to the target's width
  EXPECT_EQ(dst->record(2).get("TYP"), "2.00");         // reformatted to the target's decimals
  EXPECT_EQ(dst->record(1).get("AGS"), "     ");        // not listed: stays blank

  // The two live records are appended again behind the first two, so Anna is now also record 3,
  // this time with her AGS.
  ASSERT_TRUE(append_table(*dst, src, {}, error));      // empty list: every common field
  EXPECT_EQ(dst->record(3).get("AGS"), "01001");
  EXPECT_FALSE(append_table(*dst, src, {"KFZ"}, error));
}

TEST(Dbf, FailedWriteLeavesNoFileAndSaysWhy) {
  bx::test::TempDir dir;
  DbfTable t = people();
  std::string error;
  EXPECT_FALSE(t.save_as(dir.path() / "missing" / "P.DBF", error));
  EXPECT_NE(error.find("P.DBF"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_FALSE(t.commit(error));  // never saved: no file to commit to
}

TEST(Dbf, CommitReplacesTheFileWithTheChangedTable) {
  bx::test::TempDir dir;
  DbfTable t = people();
  std::string error;
  ASSERT_TRUE(t.save_as(dir.path() / "P.DBF", error));
  auto w = DbfTable::open(dir.path() / "P.DBF", error);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->modified());
  w->put(1, 0, "Zoe");
  w->append_blank();
  ASSERT_TRUE(w->commit(error)) << error;
  auto r = DbfTable::open(dir.path() / "P.DBF", error);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->record_count(), 4u);
  EXPECT_EQ(r->record(1).get(0), "Zoe     ");
  // A single directory entry means the commit left no temporary or backup file beside the table.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Dbf, DamagedFilesFailWithAReason) {
  bx::test::TempDir dir;
  std::string error;
  ASSERT_TRUE(people().save_as(dir.path() / "GOOD.DBF", error));
  const std::string good = file_bytes(dir.path() / "GOOD.DBF");
  const std::size_t header_len = 32 + 3 * 32 + 1;

  auto with = [&](std::size_t at, char value) {
    std::string s = good;
    s[at] = value;
    return s;
  };
  std::string no_terminator = good.substr(0, header_len - 1);  // descriptors run into the end
  // The header length is set to the 128 bytes that are left, so the file does not count as too
  // short and the missing terminator is what gets reported.
  no_terminator[8] = static_cast<char>(no_terminator.size() & 0xFF);
  no_terminator[9] = static_cast<char>(no_terminator.size() >> 8);

  // Byte 7 is the highest of the little-endian record count, so 0x7F there claims over two billion
  // records, whose total size no longer fits in 32 bits. A field length of 0 also makes the fields
  // add up to 9 instead of 17, so the field must be reported before the record length.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"cut header", good.substr(0, 20), "Dateikopf zu kurz"},
      {"header length past the end", good.substr(0, 60), "Dateikopf zu kurz"},
      {"descriptors without terminator", no_terminator, "ohne Abschluss"},
      {"terminator overwritten", with(header_len - 1, 'X'), "ohne Abschluss"},
      {"record count beyond the end", with(4, 100), "endet vor dem letzten der 100 Datens\xE4tze"},
      {"huge record count", with(7, '\x7F'), "endet vor dem letzten"},
      {"record length mismatch", with(10, 99), "Satzl\xE4nge"},
      {"field of length 0", with(32 + 16, 0), "L\xE4nge 0"},
      {"field without a name", with(32, 0), "Feldname \x84\x93 muss 1 bis 10 Zeichen haben"},
      {"not a table", with(0, 'X'), "keine dBASE-III-Tabelle"},
      {"empty file", "", "Dateikopf zu kurz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes(dir.path() / "BAD.DBF", c.bytes);
    // Emptied so that a message from the previous case cannot satisfy the search.
    error.clear();
    EXPECT_FALSE(DbfTable::open(dir.path() / "BAD.DBF", error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_FALSE(DbfTable::open(dir.path() / "NONE.DBF", error));
  EXPECT_NE(error.find("NONE.DBF"), std::string::npos);
}

// Every table the engine writes is exactly its header and records and the end-of-file byte; a
// file of another size is still read (tables written elsewhere may carry more) but says so.
TEST(Dbf, SizeFitsHeaderOnlyForTheHeaderAndItsRecords) {
  bx::test::TempDir dir;
  std::string error;
  ASSERT_TRUE(people().save_as(dir.path() / "GOOD.DBF", error));
  const std::string good = file_bytes(dir.path() / "GOOD.DBF");
  std::string lowered = good;
  lowered[4] = 2;  // one record fewer than the file holds
  const struct {
    const char* name;
    std::string bytes;
    bool fits;
  } cases[] = {
      {"as written", good, true},
      {"without the end-of-file byte", good.substr(0, good.size() - 1), true},
      {"record count lowered", lowered, false},
      {"a byte after the end-of-file byte", good + "\x1A", false},
      {"another byte in place of the end-of-file byte", good.substr(0, good.size() - 1) + " ", false},
  };
  // Without its last byte the file has 180 bytes and still fits. With the count lowered to 2 the
  // header accounts for 129 + 34 = 163 bytes and the end byte, fewer than the 181 present.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = DbfTable::parse(c.bytes, "T.DBF", error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->size_fits_header(), c.fits);
  }
}

// The stamp names the file's contents: equal files give equal stamps, a change of one byte at the
// same size another, and a committed table carries the stamp of the file it wrote.
TEST(Dbf, StampFollowsTheFileAsReadOrWritten) {
  bx::test::TempDir dir;
  std::string error;
  ASSERT_TRUE(people().save_as(dir.path() / "P.DBF", error));
  const std::string bytes = file_bytes(dir.path() / "P.DBF");
  const auto a = DbfTable::parse(bytes, "P.DBF", error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(a->stamp(), (TableStamp{bytes.size(), 3, a->stamp().checksum}));
  EXPECT_EQ(DbfTable::parse(bytes, "Q.DBF", error).value().stamp(), a->stamp());
  std::string changed = bytes;
  // This is byte 178 of 181, the decimal point in Carla's "2.0". Size and record count stay the
  // same, so only the checksum can tell the two files apart.
  changed[bytes.size() - 3] = 'X';  // inside the last record
  EXPECT_NE(DbfTable::parse(changed, "P.DBF", error).value().stamp(), a->stamp());

  auto t = DbfTable::open(dir.path() / "P.DBF", error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->stamp(), a->stamp());
  ASSERT_TRUE(t->put(1, 0, "Anton"));
  EXPECT_EQ(t->stamp(), a->stamp());  // the file is not changed yet
  ASSERT_TRUE(t->commit(error)) << error;
  EXPECT_NE(t->stamp(), a->stamp());
  // The stamp held after a commit must equal the one computed by reading the file afresh, or an
  // unchanged file would look changed.
  EXPECT_EQ(DbfTable::open(dir.path() / "P.DBF", error).value().stamp(), t->stamp());
}
