#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>

#include "platform/sys/atomic_file.h"
#include "platform/sys/door.h"
#include "platform/table/ntx.h"
#include "platform/table/table.h"
#include "support/deadline.h"
#include "support/paths.h"
#include "support/planted_files.h"
#include "table_test_support.h"

using namespace bx::platform;
namespace fs = std::filesystem;

namespace {

std::uint32_t le16(const std::string& s, std::size_t at) {
  return static_cast<unsigned char>(s[at]) | static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8;
}
std::uint32_t le32(const std::string& s, std::size_t at) { return le16(s, at) | le16(s, at + 2) << 16; }
void set16(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}
void set32(std::string& s, std::size_t at, std::uint32_t v) {
  set16(s, at, v & 0xFFFF);
  set16(s, at + 2, v >> 16);
}

std::vector<NtxIndex::Entry> random_entries(std::size_t count, std::size_t key_size, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(1, 255), small(0, 3);
  std::vector<NtxIndex::Entry> out;
  for (std::size_t i = 0; i < count; ++i) {
    std::string key(key_size, ' ');
    // Few distinct first bytes, so equal keys and long common prefixes occur.
    key[0] = static_cast<char>('A' + small(rng));
    for (std::size_t k = 1; k < key_size; ++k) key[k] = static_cast<char>(byte(rng));
    if (i % 7 == 3 && i > 0) key = out[i - 1].key;
    out.push_back({key, static_cast<std::uint32_t>(i + 1)});
  }
  return out;
}

void expect_sorted_like(const NtxIndex& x, std::vector<NtxIndex::Entry> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return compare_keys(a.key, b.key) < 0 || (a.key == b.key && a.recno < b.recno);
  });
  ASSERT_EQ(x.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ASSERT_EQ(x.key(i), entries[i].key) << i;
    ASSERT_EQ(x.recno(i), entries[i].recno) << i;
  }
}

}  // namespace

TEST(Ntx, HeaderAndPagesFollowTheClipperLayout) {
  bx::test::TempDir dir;
  std::string error;
  auto x = NtxIndex::build("kryptS(krypt(AGS))", 10, random_entries(100, 10, 1), false, error);
  ASSERT_TRUE(x) << error;
  ASSERT_TRUE(x->save(dir.path() / "a.ntx", error)) << error;
  std::string f;
  ASSERT_TRUE(read_file(dir.path() / "a.ntx", f));

  ASSERT_EQ(f.size() % 1024, 0u);
  EXPECT_EQ(le16(f, 0), 6u);                     // signature
  const std::uint32_t root = le32(f, 4);
  EXPECT_EQ(root % 1024, 0u);
  EXPECT_GE(root, 1024u);
  EXPECT_EQ(le16(f, 12), 18u);                   // item size = key size + 8
  EXPECT_EQ(le16(f, 14), 10u);                   // key size
  EXPECT_EQ(le16(f, 16), 0u);                    // decimals
  const std::uint32_t max_item = le16(f, 18);
  EXPECT_EQ(le16(f, 20), max_item / 2);
  EXPECT_LE(2 + (max_item + 1) * (18 + 2), 1024u);
  EXPECT_EQ(f.substr(22, 19), std::string("kryptS(krypt(AGS))\0", 19));
  EXPECT_EQ(f[278], 0);                          // not unique

  // The root of 100 keys in pages of max_item keys has children; follow its first item down
  // to a leaf and check that the leaf's first key is the smallest key.
  std::uint32_t page = root;
  for (;;) {
    const std::uint32_t item = le16(f, page + 2);
    const std::uint32_t child = le32(f, page + item);
    if (child == 0) {
      EXPECT_EQ(f.substr(page + item + 8, 10), x->key(0));
      EXPECT_EQ(le32(f, page + item + 4), x->recno(0));
      break;
    }
    ASSERT_NE(child, page);
    page = child;
  }
  EXPECT_GT(le16(f, root), 0u);
  EXPECT_LE(le16(f, root), max_item);
}

TEST(Ntx, WrittenTreesReadBackWithTheSameKeysOrderAndRecords) {
  const struct {
    std::size_t key_size, count;
  } cases[] = {{1, 0}, {10, 1}, {10, 50}, {10, 51}, {10, 2601}, {30, 20000}, {200, 500}, {256, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key_size) + "/" + std::to_string(c.count));
    bx::test::TempDir dir;
    std::string error;
    const auto entries = random_entries(c.count, c.key_size, static_cast<unsigned>(c.count));
    auto x = NtxIndex::build("KEY", c.key_size, entries, false, error);
    ASSERT_TRUE(x) << error;
    expect_sorted_like(*x, entries);
    ASSERT_TRUE(x->save(dir.path() / "k.ntx", error));
    auto y = NtxIndex::open(dir.path() / "k.ntx", error);
    ASSERT_TRUE(y) << error;
    EXPECT_EQ(y->key_text(), "KEY");
    EXPECT_EQ(y->key_size(), c.key_size);
    expect_sorted_like(*y, entries);
  }
}

TEST(Ntx, KeysCompareAsUnsignedBytesAndUniqueKeepsTheFirst) {
  std::string error;
  auto x = NtxIndex::build("K", 2, {{"\xC4x", 1}, {"Zz", 2}, {"a", 3}, {"Zz", 4}, {"\x01\x02", 5}}, true, error);
  ASSERT_TRUE(x) << error;
  ASSERT_EQ(x->size(), 4u);
  EXPECT_EQ(x->key(0), "\x01\x02");
  EXPECT_EQ(x->key(1), "Zz");
  EXPECT_EQ(x->recno(1), 2u);
  EXPECT_EQ(x->key(2), "a ");  // padded with a blank to the key size
  EXPECT_EQ(x->key(3), "\xC4x");
  EXPECT_TRUE(x->unique());

  EXPECT_FALSE(NtxIndex::build("K", 0, {}, false, error));
  EXPECT_FALSE(NtxIndex::build("K", 257, {}, false, error));
  EXPECT_FALSE(NtxIndex::build(std::string(256, 'K'), 4, {}, false, error));
}

// A three-page index (two leaves under a root) and its pages, to be damaged by the cases below.
class DamagedNtx : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    std::vector<NtxIndex::Entry> entries;
    for (std::uint32_t i = 1; i <= 100; ++i) {
      char key[16];
      std::snprintf(key, sizeof key, "K%09u", i);
      entries.push_back({key, i});
    }
    auto x = NtxIndex::build("NAME", 10, entries, false, error);
    ASSERT_TRUE(x) << error;
    good = x->serialize();
    root = le32(good, 4);
    leaf = le32(good, root + le16(good, root + 2));  // child of the root's first item
    ASSERT_NE(leaf, 0u);
  }
  std::string good;
  std::uint32_t root = 0, leaf = 0;
};

TEST_F(DamagedNtx, GivesACleanFailureWithTheReason) {
  auto damaged = [&](auto change) {
    std::string s = good;
    change(s);
    return s;
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"cut header", good.substr(0, 500), "Dateikopf zu kurz"},
      {"empty file", "", "Dateikopf zu kurz"},
      {"bad signature", damaged([](std::string& s) { set16(s, 0, 0x1234); }), "kein NTX-Index"},
      {"key size 0", damaged([](std::string& s) { set16(s, 14, 0); }), "Schl\xFCssell\xE4nge 0"},
      {"item size mismatch", damaged([](std::string& s) { set16(s, 12, 99); }), "ung\xFCltige Schl\xFCssell\xE4nge"},
      {"page capacity too big", damaged([](std::string& s) { set16(s, 18, 400); }), "ung\xFCltige Seitenkapazit\xE4t"},
      {"root outside the file", damaged([](std::string& s) { set32(s, 4, 9999 * 1024); }), "au\xDF" "erhalb der Datei"},
      {"root not on a page", damaged([&](std::string& s) { set32(s, 4, root + 3); }), "au\xDF" "erhalb der Datei"},
      {"root is the header", damaged([](std::string& s) { set32(s, 4, 0); }), "au\xDF" "erhalb der Datei"},
      {"pages cut off", good.substr(0, root), "au\xDF" "erhalb der Datei"},
      {"child outside the file", damaged([&](std::string& s) { set32(s, root + le16(s, root + 2), 77 * 1024); }),
       "au\xDF" "erhalb der Datei"},
      {"page links to itself", damaged([&](std::string& s) { set32(s, root + le16(s, root + 2), root); }),
       "Seitenverweise im Kreis"},
      {"two items share a child", damaged([&](std::string& s) {
         set32(s, root + le16(s, root + 4), leaf);
       }),
       "Seitenverweise im Kreis"},
      {"too many keys in a page", damaged([&](std::string& s) { set16(s, leaf, 999); }), "zu vielen Schl\xFCsseln"},
      {"item offset outside the page", damaged([&](std::string& s) { set16(s, leaf + 2, 1020); }),
       "au\xDF" "erhalb seiner Seite"},
      {"keys out of order", damaged([&](std::string& s) { s[leaf + le16(s, leaf + 2) + 8] = 'Z'; }),
       "nicht in Reihenfolge"},
      {"record number 0", damaged([&](std::string& s) { set32(s, leaf + le16(s, leaf + 2) + 4, 0); }),
       "Datensatznummer 0"},
  };
  bx::test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir.path() / "bad.ntx", std::ios::binary | std::ios::trunc)
        .write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    std::string error;
    EXPECT_FALSE(NtxIndex::open(dir.path() / "bad.ntx", error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find("bad.ntx"), std::string::npos) << error;
  }
}

TEST_F(DamagedNtx, AnIndexThatDoesNotFitItsTableIsRefused) {
  bx::test::TempDir dir;
  bx::test::write_places(dir.path() / "T.DBF", {{"A", 1}, {"B", 2}});
  std::ofstream(dir.path() / "t.ntx", std::ios::binary).write(good.data(), static_cast<std::streamsize>(good.size()));
  Table t;
  ASSERT_TRUE(t.open(dir.path() / "T.DBF"));
  EXPECT_FALSE(t.open_index(dir.path() / "t.ntx"));
  EXPECT_NE(t.error().find("Datensatz 100"), std::string::npos) << t.error();
  EXPECT_EQ(t.index_count(), 0u);
  EXPECT_FALSE(t.open_index(dir.path() / "none.ntx"));
  EXPECT_NE(t.error().find("none.ntx"), std::string::npos);
}

// A small table and a name index written over it, as the register's servers write theirs.
class WrittenIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    bx::test::write_places(dbf, {{"B", 1}, {"A", 2}, {"C", 3}});
    ASSERT_TRUE(t.open(dbf));
    ASSERT_TRUE(t.write_index(ntx, "NAME", bx::test::upper_name_key)) << t.error();
  }
  bx::test::TempDir dir;
  const fs::path dbf = dir.path() / "T.DBF";
  const fs::path ntx = dir.path() / "t.ntx";
  Table t;
};

// An index keeps the stamp of the table it was built over and is never opened over another
// table or another state of its own; one without a stamp opens only where none is asked for.
TEST_F(WrittenIndex, OpensOnlyOverTheTableItWasBuiltOver) {
  std::string error;
  const auto written = NtxIndex::open(ntx, error);
  ASSERT_TRUE(written) << error;
  ASSERT_TRUE(written->table_stamp());
  EXPECT_EQ(*written->table_stamp(), t.dbf().stamp());
  IndexShape shape = t.index_shape("NAME", bx::test::upper_name_key);
  shape.bound = true;
  ASSERT_TRUE(t.open_index(ntx, shape)) << t.error();
  ASSERT_TRUE(t.seek("A"));
  EXPECT_EQ(t.recno(), 2u);
  // Another key expression: the message quotes both.
  t.close_indexes();
  EXPECT_FALSE(t.open_index(ntx, t.index_shape("ORT", bx::test::upper_name_key)));
  EXPECT_EQ(t.error(), "t.ntx: Schl\xFCsselausdruck \x84NAME\x93 statt \x84ORT\x93");

  // The same size and record count, other contents: the index's record numbers would fit.
  bx::test::write_places(dbf, {{"A", 1}, {"B", 2}, {"C", 3}});
  ASSERT_TRUE(t.open(dbf));
  EXPECT_FALSE(t.open_index(ntx));
  EXPECT_NE(t.error().find("\xFC" "ber einer anderen Tabelle oder einem anderen Stand von T.DBF"), std::string::npos) << t.error();
  EXPECT_FALSE(t.open_index(ntx, shape));
  EXPECT_EQ(t.index_count(), 0u);

  // An index that names no table: opened where no stamp is asked for, refused where one is.
  NtxIndex::build("NAME", 10, {{"A", 1}, {"B", 2}, {"C", 3}}, false, error).value().save(ntx, error);
  EXPECT_TRUE(t.open_index(ntx)) << t.error();
  t.close_indexes();
  EXPECT_FALSE(t.open_index(ntx, shape));
  EXPECT_NE(t.error().find("nennt keine Tabelle"), std::string::npos) << t.error();
}

// Every index written here carries a checksum of its own bytes, just before the table stamp at
// the end of the header page. A file changed in place after it was written is refused even where
// it is still a well-formed index (two record numbers exchanged: each key would find the other's
// record). An index without the checksum (another writer's) is read as it stands, but not where
// one of this engine's own making is asked for.
TEST_F(WrittenIndex, ChangedAfterItWasWrittenIsRefused) {
  constexpr std::size_t kSumMarker = 1024 - 24 - 12;
  std::string written;
  ASSERT_TRUE(read_file(ntx, written));
  EXPECT_EQ(written.substr(kSumMarker, 4), "BXIS");
  std::string error;
  ASSERT_TRUE(NtxIndex::parse(written, "t.ntx", error)) << error;
  EXPECT_TRUE(NtxIndex::parse(written, "t.ntx", error).value().has_checksum());

  // Every byte counts: any one of them changed (but the marker's) makes the file refused.
  for (std::size_t at = 0; at < written.size(); ++at) {
    if (at >= kSumMarker && at < kSumMarker + 4) continue;
    std::string changed = written;
    changed[at] = static_cast<char>(changed[at] ^ 0x20);
    ASSERT_FALSE(NtxIndex::parse(changed, "t.ntx", error)) << "byte " << at;
  }

  // The record numbers of the first two keys (A and B) exchanged: refused for its checksum.
  std::string swapped = written;
  const std::uint32_t root = le32(swapped, 4);
  const std::uint32_t a = root + le16(swapped, root + 2) + 4, b = root + le16(swapped, root + 4) + 4;
  const std::uint32_t recno_a = le32(swapped, a);
  set32(swapped, a, le32(swapped, b));
  set32(swapped, b, recno_a);
  ASSERT_TRUE(write_file_atomically(ntx, swapped));
  EXPECT_FALSE(NtxIndex::open(ntx, error));
  EXPECT_NE(error.find("t.ntx: Pr\xFC" "fsumme passt nicht zum Inhalt"), std::string::npos) << error;
  IndexShape shape = t.index_shape("NAME", bx::test::upper_name_key);
  shape.bound = true;
  EXPECT_FALSE(t.open_index(ntx, shape));
  EXPECT_FALSE(t.open_index(ntx));

  // Without the marker: another writer's file, which says nothing of its contents.
  swapped.replace(kSumMarker, 4, 4, '\0');
  ASSERT_TRUE(write_file_atomically(ntx, swapped));
  const auto foreign = NtxIndex::open(ntx, error);
  ASSERT_TRUE(foreign) << error;
  EXPECT_FALSE(foreign->has_checksum());
  EXPECT_FALSE(t.open_index(ntx, shape));
  EXPECT_NE(t.error().find("t.ntx: der Index tr\xE4gt keine Pr\xFC" "fsumme"), std::string::npos) << t.error();
  EXPECT_TRUE(t.open_index(ntx)) << t.error();
}

TEST(Ntx, TableStampSurvivesWritingAndReading) {
  std::string error;
  auto x = NtxIndex::build("NAME", 4, {{"ab", 2}, {"cd", 1}}, false, error);
  ASSERT_TRUE(x) << error;
  EXPECT_FALSE(NtxIndex::parse(x->serialize(), "x.ntx", error).value().table_stamp());
  const TableStamp stamp{0x1122334455667788ULL, 0xA0B0C0D0u, 0xF1E2D3C4B5A69788ULL};
  x->bind(stamp);
  const auto back = NtxIndex::parse(x->serialize(), "x.ntx", error);
  ASSERT_TRUE(back) << error;
  ASSERT_TRUE(back->table_stamp());
  EXPECT_EQ(*back->table_stamp(), stamp);
  EXPECT_EQ(back->size(), 2u);
}

namespace {

bool perl_xbase_available() { return std::system("perl -MXBase -MXBase::Index -e1 >/dev/null 2>&1") == 0; }

// Runs a command and returns what it printed.
std::string run(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0;) out.append(buf, n);
  return out;
}

}  // namespace

TEST(Ntx, PerlXBaseReadsTheIndexWithTheSameKeysOrderAndRecords) {
  if (!perl_xbase_available()) GTEST_SKIP() << "perl with DBD::XBase (libdbd-xbase-perl) is not installed";
  bx::test::TempDir dir;
  std::vector<bx::test::Place> rows;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> letter('A', 'Z');
  for (int i = 0; i < 3000; ++i) {
    std::string name;
    for (int k = 0; k < 6; ++k) name += static_cast<char>(letter(rng));
    if (i % 50 == 0) name[0] = '\xC4';  // a high byte: unsigned order puts it after 'Z'
    rows.push_back({name, i % 10});
  }
  bx::test::write_places(dir.path() / "PLACES.DBF", rows);
  Table t;
  ASSERT_TRUE(t.open(dir.path() / "PLACES.DBF", OpenMode::Exclusive)) << t.error();
  ASSERT_TRUE(t.create_index(dir.path() / "places.ntx", "NAME", bx::test::upper_name_key)) << t.error();
  const NtxIndex& x = *t.index(1);
  ASSERT_GT(x.size(), 1000u);

  const fs::path script = dir.path() / "dump.pl";
  std::ofstream(script) << R"(use strict; use XBase; use XBase::Index;
my ($dbf, $ntx) = @ARGV;
my $table = XBase->new($dbf) or die XBase->errstr;
my $index = XBase::Index->new($ntx, type => 'C') or die XBase::Index->errstr;
$index->prepare_select or die $index->errstr;
binmode STDOUT;
while (my ($key, $recno) = $index->fetch) {
  my (undef, $name) = $table->get_record($recno - 1, 'NAME');
  print "$key|$recno|$name\n";
}
)";
  const std::string out =
      run("perl " + script.string() + " " + (dir.path() / "PLACES.DBF").string() + " " + (dir.path() / "places.ntx").string());
  std::string expected;
  for (std::size_t i = 0; i < x.size(); ++i) {
    std::string name(t.dbf().record(x.recno(i)).get("NAME"));
    while (!name.empty() && name.back() == ' ') name.pop_back();  // XBase returns names trimmed
    expected += std::string(x.key(i)) + "|" + std::to_string(x.recno(i)) + "|" + name + "\n";
  }
  EXPECT_EQ(out, expected);
}

namespace bx::platform {
namespace {

// An index file's bytes as the program writes them.
std::string index_bytes() {
  std::string error;
  const test::TempDir dir;
  const auto x = NtxIndex::build("NAME", 10, {{"A", 1}, {"B", 2}}, false, error);
  EXPECT_TRUE(x && x->save(dir.path() / "x.ntx", error)) << error;
  std::string bytes;
  EXPECT_TRUE(read_file(dir.path() / "x.ntx", bytes));
  return bytes;
}

// Reading and renewing an index file: true when it succeeded; error says why not.
struct IndexUse {
  const char* name;
  bool (*use)(const std::filesystem::path& file, std::string& error);
};
constexpr IndexUse kIndexUses[] = {
    {"read", [](const std::filesystem::path& f, std::string& error) { return NtxIndex::open(f, error).has_value(); }},
    {"written",
     [](const std::filesystem::path& f, std::string& error) {
       return NtxIndex::build("NAME", 10, {{"C", 1}}, false, error).value().save(f, error);
     }},
};

TEST(NtxOnHostileGround, APipeInItsPlaceIsRefusedAtOnceByName) {
  for (const IndexUse& use : kIndexUses) {
    SCOPED_TRACE(use.name);
    const test::SharedFolder folder(01777);
    const std::filesystem::path file = folder / "name.ntx";
    test::plant_pipe(file);
    std::string error;
    {
      const test::Deadline deadline(std::string("a pipe as an index file ") + use.name);
      EXPECT_FALSE(use.use(file, error));
    }
    EXPECT_EQ(error, no_regular_file(file, S_IFIFO));
    EXPECT_TRUE(std::filesystem::is_fifo(file));
  }
}

// The victim is an index itself, so that a read through the link would succeed.
TEST(NtxOnHostileGround, AStrangersLinkIsNotFollowed) {
  if (!test::can_plant_for_stranger()) GTEST_SKIP() << test::kStrangerNeedsRoot;
  const std::string index = index_bytes();
  for (const IndexUse& use : kIndexUses)
    for (const mode_t mode : test::kSharedModes)
      for (const test::StrangerLink kind : test::kStrangerLinks) {
        SCOPED_TRACE(std::string(use.name) + ", " + test::planted_case(mode, kind));
        const test::SharedFolder folder(mode);
        const test::Victim victim(index);
        const std::filesystem::path file = folder / "name.ntx";
        ASSERT_TRUE(test::plant_stranger_link(file, kind, victim));
        std::string error;
        EXPECT_FALSE(use.use(file, error));
        EXPECT_TRUE(test::untouched(victim));
        EXPECT_TRUE(std::filesystem::is_symlink(file));
      }
}

}  // namespace
}  // namespace bx::platform
