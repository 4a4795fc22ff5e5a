// The shapefile reader: header check, the record walk with and without index file, the record
// table, damaged files, and the box and coordinate queries.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "graphics/shape/shape_geometry.h"
#include "graphics/shape/shape_reader.h"
#include "graphics/shape/shapefile.h"
#include "platform/sys/fs_path.h"
#include "support/deadline.h"
#include "support/paths.h"
#include "support/planted_files.h"
#include "support/shape_writer.h"

namespace bx::graphics {
namespace {

using test::Bytes;
using test::ShapeFileWriter;
using Parts = std::vector<std::vector<ShapePoint>>;

// Default-constructed, so there is nothing to call: a table built with it keeps colour -1 in the
// rows of its records.
const ShapeFileReader::RecordHook kNoHook;

// The record table is viewed only through a reader or layer held in a variable: a temporary one
// cannot hand out a view of its rows.
template <class T>
concept GivesRows = requires(T&& t) { std::forward<T>(t).rows(); };
static_assert(GivesRows<ShapeFileReader&> && GivesRows<const ShapeFileReader&>);
// The const rvalue is checked separately because a const lvalue-qualified rows() would still bind
// to it even if the plain rvalue overload were deleted.
static_assert(!GivesRows<ShapeFileReader> && !GivesRows<const ShapeFileReader>);
static_assert(GivesRows<const SHAPEFILE&> && !GivesRows<SHAPEFILE> && !GivesRows<const SHAPEFILE>);

// Runs from (x, y) up the left side first. With n = 5 it gives the four corners and the start
// again; with n = 4 it gives three corners and the start, a triangle whose bounding box is still
// the full square.
std::vector<ShapePoint> ring(double x, double y, double size, std::size_t n) {
  // n points on the square's outline, the last one closing the ring.
  std::vector<ShapePoint> pts;
  const ShapePoint corners[4] = {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}};
  // Written as i + 1 < n because n - 1 would wrap around for n = 0. For n of 0 or 1 the loop adds
  // nothing and just the closing point remains.
  for (std::size_t i = 0; i + 1 < n; ++i) pts.push_back(corners[i % 4]);
  pts.push_back({x, y});
  return pts;
}

// Polygons of one and two parts, a null record, a record without content, a PolygonZ and a
// PolyLineM, a point and a multipoint.
ShapeFileWriter mixed_file() {
  // The tests below address these records by position, so their order must stay: row 3 is the null
  // record, row 4 the one without content, row 7 the point and row 8 the multipoint at the end of
  // the file.
  ShapeFileWriter w;
  w.add(test::parts_content(5, {ring(0, 0, 10, 5)}));
  w.add(test::parts_content(5, {ring(20, 20, 5, 5), ring(22, 22, 1, 4)}));
  w.add(test::null_content());
  // The number 77 stands in the record header while there is no content behind it. The table test
  // expects a zero record number for this row, so 77 must not turn up there.
  w.add({}, 77);
  w.add(test::parts_content(15, {ring(-5, -5, 2, 4)}));
  w.add(test::parts_content(23, {{{1, 1}, {2, 3}, {4, 1}}}));
  w.add(test::point_content(7.5, 8.5));
  w.add(test::multipoint_content({{1, 2}, {3, 4}}));
  return w;
}

// Starts from a header with the box 0, 0, 10, 10 and damages one field at a time. The box lies as
// little-endian doubles at bytes 36 (xmin), 44 (ymin), 52 (xmax) and 60 (ymax); file code and
// length are big-endian at 0 and 24. A cut to 99 bytes leaves the header one byte short.
TEST(ShapeFileHeader, AcceptsOnlyAValidCodeAndBox) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    bool accepted;
  };
  const Case cases[] = {
      {"valid", [](Bytes&) {}, true},
      {"wrong file code", [](Bytes& b) { test::put_be32(b, 0, 9993); }, false},
      {"xmin equals xmax", [](Bytes& b) { test::put_le_double(b, 52, 0.0); test::put_le_double(b, 36, 0.0); }, false},
      {"ymin above ymax", [](Bytes& b) { test::put_le_double(b, 44, 99.0); }, false},
      {"cut header", [](Bytes& b) { b.resize(99); }, false},
      {"negative file length", [](Bytes& b) { test::put_be32(b, 24, -4); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = ShapeFileWriter{}.box({0, 0, 10, 10}).main_file();
    c.damage(b);
    const auto path = dir.path() / "h.shp";
    test::write_bytes(path, b);
    ShapeFileReader reader(platform::path_text(path));
    // Even the damaged files open, so a refusal on the next line comes from the header check and
    // not from a failed open.
    ASSERT_TRUE(reader.is_open());
    EXPECT_EQ(reader.read_header(), c.accepted);
  }
}

// Without a file the later calls must still be callable: they return false instead of needing the
// caller to check is_open() first.
TEST(ShapeFileHeader, MissingFileIsNotOpenAndRefused) {
  test::TempDir dir;
  ShapeFileReader reader(platform::path_text(dir.path() / "none.shp"));
  EXPECT_FALSE(reader.is_open());
  EXPECT_FALSE(reader.read_header());
  EXPECT_FALSE(reader.build_table(kNoHook));
}

TEST(ShapeFileHeader, StoresTypeLengthAndBox) {
  test::TempDir dir;
  const auto path = mixed_file().box({-5, -5, 25, 25}).write(dir.path() / "m");
  ShapeFileReader reader(platform::path_text(path));
  ASSERT_TRUE(reader.read_header());
  EXPECT_EQ(reader.shape_type(), 5);
  // The header states its length in 16-bit words, whereas file_length() is in bytes and so equals
  // the size on disk.
  EXPECT_EQ(reader.file_length(), std::filesystem::file_size(path));
  EXPECT_EQ(reader.file_box(), (ShapeBox{-5, -5, 25, 25}));
}

TEST(ShapeFileTable, FileWithoutRecordsGivesAnEmptyTable) {
  test::TempDir dir;
  ShapeFileReader reader(platform::path_text(ShapeFileWriter{}.box({0, 0, 1, 1}).write(dir.path() / "e")));
  ASSERT_TRUE(reader.read_header());
  // An empty table is a success here. A damaged file also ends with zero rows, so the return value
  // is what tells the two apart.
  EXPECT_TRUE(reader.build_table(kNoHook));
  EXPECT_EQ(reader.record_count(), 0u);
}

TEST(ShapeFileTable, RowsHoldNumberTypeDataBoxColourAndParts) {
  test::TempDir dir;
  const auto w = mixed_file();
  ShapeFileReader reader(platform::path_text(w.write(dir.path() / "m")));
  ASSERT_TRUE(reader.read_header());
  ASSERT_TRUE(reader.build_table(kNoHook));
  const auto rows = reader.rows();
  // Null and empty records take a row too, so rows[i] belongs to the record at place i + 1 in the
  // file. The assertion also guards the fixed indices used below.
  ASSERT_EQ(rows.size(), 8u);

  // Record 1 starts at 100: header 8 bytes, content header 36 bytes; 5 points.
  EXPECT_EQ(rows[0], (ShapeRow{1, 5, 100 + 8 + 36, 8 + 4 + 5 * 16, {0, 0, 10, 10}, -1, 1}));
  EXPECT_EQ(rows[1].parts, 2u);
  // The second ring spans 22 to 23 and lies within the first, which spans 20 to 25, so the
  // record's box equals that of the first ring.
  EXPECT_EQ(rows[1].box, (ShapeBox{20, 20, 25, 25}));
  // Null record: its number, type 0, colour -1, nothing else.
  EXPECT_EQ(rows[2], (ShapeRow{3, 0, 0, 0, {}, -1, 0}));
  // Record without content: a row of zeros, the record number included.
  EXPECT_EQ(rows[3], ShapeRow{});
  // Z and M variants are read as their base types.
  EXPECT_EQ(rows[4].shape_type, kShapePolygon);
  EXPECT_EQ(rows[5].shape_type, kShapePolyLine);
  // A point's data is its two doubles, 16 bytes, and its box has no extent. The offset is compared
  // with itself because this line does not check it; the sum on the last row covers the end of the
  // file.
  EXPECT_EQ(rows[6], (ShapeRow{7, 1, rows[6].data_offset, 16, {7.5, 8.5, 7.5, 8.5}, -1, 0}));
  EXPECT_EQ(rows[7].shape_type, kShapeMultiPoint);
  EXPECT_EQ(rows[7].parts, 0u);
  // A multipoint has a 4-byte point count and no part count or part starts, so two points give 4 +
  // 32 = 36 bytes.
  EXPECT_EQ(rows[7].data_length, 4u + 2 * 16);
  // The last row's data ends at the end of the file.
  EXPECT_EQ(rows[7].data_offset + rows[7].data_length, w.main_file().size());
}

// One walk takes offsets from the index, the other steps from record header to record header. The
// stems differ so that the second reader does not find the index of the first.
TEST(ShapeFileTable, SameTableWithAndWithoutIndexFile) {
  test::TempDir dir;
  const auto w = mixed_file();
  ShapeFileReader with_index(platform::path_text(w.write(dir.path() / "a", true)));
  ShapeFileReader without_index(platform::path_text(w.write(dir.path() / "b", false)));
  ASSERT_TRUE(with_index.read_header());
  ASSERT_TRUE(without_index.read_header());
  ASSERT_TRUE(with_index.build_table(kNoHook));
  ASSERT_TRUE(without_index.build_table(kNoHook));
  ASSERT_EQ(with_index.record_count(), 8u);
  EXPECT_TRUE(std::ranges::equal(with_index.rows(), without_index.rows()));
}

// Three spellings are in play: Map.SHP and map.shx on disk, MAP.shp as the name asked for. The
// main file holds eight records, so a count of two can come only from the shortened index.
TEST(ShapeFileTable, IndexFileIsFoundWithoutRegardToCaseAndDecidesTheWalk) {
  test::TempDir dir;
  const auto w = mixed_file();
  test::write_bytes(dir.path() / "Map.SHP", w.main_file());
  // An index that lists only the first two records: the walk follows it.
  Bytes index = w.index_file();
  // The index has a 100-byte header followed by 8 bytes per record, which leaves two entries.
  index.resize(100 + 2 * 8);
  test::write_bytes(dir.path() / "map.shx", index);
  ShapeFileReader reader(platform::path_text(dir.path() / "MAP.shp"));
  ASSERT_TRUE(reader.read_header());
  ASSERT_TRUE(reader.build_table(kNoHook));
  EXPECT_EQ(reader.record_count(), 2u);
}

// An index entry at or beyond the end of the main file ends the walk; the rows read before it
// form the table. A negative offset counts as unsigned and so lies beyond the end as well.
TEST(ShapeFileTable, IndexEntryAtOrBeyondTheEndEndsTheWalk) {
  test::TempDir dir;
  const auto w = mixed_file();
  // Offsets in the index count 16-bit words, so half the byte size is the first offset at which no
  // record can start.
  const auto file_words = static_cast<std::int32_t>(w.main_file().size() / 2);
  struct Case {
    const char* name;
    std::size_t entry;  // counted from 0
    std::int32_t offset_words;
    std::uint32_t rows;
  };
  // The row count equals the number of entries before the altered one. For example, -50 read as
  // unsigned 32 bits is 4294967246 words, far past the end, so with entry 2 altered the rows of
  // entries 0 and 1 remain. An offset that points into the file header is different: the
  // damaged-file test expects that to fail the walk.
  const Case cases[] = {
      {"second entry exactly at the end", 1, file_words, 1},
      {"second entry beyond the end", 1, 1 << 24, 1},
      {"third entry negative", 2, -50, 2},
      {"first entry beyond the end", 0, file_words + 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes index = w.index_file();
    // An entry is a 4-byte offset followed by a 4-byte length, so entry 1 has its offset at byte
    // 108.
    test::put_be32(index, 100 + 8 * c.entry, c.offset_words);
    const auto shp = w.write(dir.path() / "e", false);
    test::write_bytes(dir.path() / "e.shx", index);
    ShapeFileReader reader(platform::path_text(shp));
    ASSERT_TRUE(reader.read_header());
    ASSERT_TRUE(reader.build_table(kNoHook));
    ASSERT_EQ(reader.record_count(), c.rows);
    // Row 0 may be read only when the walk got past the first entry; the last case leaves the
    // table empty.
    if (c.rows > 0) {
      EXPECT_EQ(reader.rows()[0], (ShapeRow{1, 5, 100 + 8 + 36, 8 + 4 + 5 * 16, {0, 0, 10, 10}, -1, 1}));
    }
  }
}

// The first record's data is 8 bytes of counts, 4 for one part start and 80 for five points, 92 in
// total. With the 36-byte content header that makes 128 bytes, or 64 words. The first case states
// 68 words in the index: 136 bytes, still inside the file, so the data length becomes 100. A
// length of 1 << 29 words would be 1 GiB and a negative one is no length, so for both the record
// header's 92 stands.
TEST(ShapeFileTable, IndexLengthWinsWhenItFitsElseTheRecordHeaders) {
  test::TempDir dir;
  const auto w = mixed_file();
  const std::uint32_t first_data = 8 + 4 + 5 * 16;
  struct Case {
    const char* name;
    std::int32_t index_words;
    bool ok;
    std::uint32_t data_length;
  };
  const Case cases[] = {
      {"longer index length that fits", static_cast<std::int32_t>((36 + first_data + 8) / 2), true, first_data + 8},
      {"index length beyond the file", 1 << 29, true, first_data},
      {"negative index length", -3, true, first_data},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes index = w.index_file();
    // Byte 104 is the length field of the first index entry, behind its 4-byte offset at 100.
    test::put_be32(index, 104, c.index_words);
    const auto shp = w.write(dir.path() / "l", false);
    test::write_bytes(dir.path() / "l.shx", index);
    ShapeFileReader reader(platform::path_text(shp));
    ASSERT_TRUE(reader.read_header());
    ASSERT_EQ(reader.build_table(kNoHook), c.ok);
    EXPECT_EQ(reader.rows()[0].data_length, c.data_length);
  }
}

// Written without an index, so the walk finds the 12000 records by their headers. Each point
// encodes its position as (i, -i), and the last row shows that it still matches its record after
// the table has grown.
TEST(ShapeFileTable, GrowsBeyondTenThousandRecords) {
  test::TempDir dir;
  ShapeFileWriter w;
  for (int i = 0; i < 12000; ++i) w.add(test::point_content(i, -i));
  ShapeFileReader reader(platform::path_text(w.write(dir.path() / "many", false)));
  ASSERT_TRUE(reader.read_header());
  ASSERT_TRUE(reader.build_table(kNoHook));
  ASSERT_EQ(reader.record_count(), 12000u);
  EXPECT_EQ(reader.rows()[11999].box, (ShapeBox{11999, -11999, 11999, -11999}));
}

// The hook runs while the table is built and gets the row by reference, so a colour it sets stays
// in the table. Rows 3 and 4, the null and the empty record, are passed over but still counted:
// the numbers seen go from 2 to 5.
TEST(ShapeFileTable, HookSeesEachNonNullRecordWithItsDataAndFixesItsColour) {
  test::TempDir dir;
  ShapeFileReader reader(platform::path_text(mixed_file().write(dir.path() / "m")));
  ASSERT_TRUE(reader.read_header());
  std::vector<std::uint32_t> seen;
  const ShapeFileReader::RecordHook hook = [&](std::uint32_t n, ShapeRow& row, std::span<const std::uint8_t> data) {
    seen.push_back(n);
    // The colour is still unset when the hook is called, so the hook is free to decide it.
    EXPECT_EQ(row.colour, -1);
    EXPECT_EQ(data.size(), row.data_length);
    row.colour = static_cast<std::int32_t>(n * 10);
  };
  ASSERT_TRUE(reader.build_table(hook));
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 5, 6, 7, 8}));
  // The hook gets numbers from 1 while rows() is indexed from 0: number 5 sets colour 50 in
  // rows()[4].
  EXPECT_EQ(reader.rows()[4].colour, 50);
  // The hook is not called for the null record, so its colour stays unset.
  EXPECT_EQ(reader.rows()[2].colour, -1);
}

// Damaged files: every one is refused by the walk without reading past its bytes, and the
// table stays empty.
TEST(ShapeFileTable, DamagedFilesFailCleanly) {
  test::TempDir dir;
  const auto w = mixed_file();
  const Bytes good_main = w.main_file();
  const Bytes good_index = w.index_file();
  // Positions in the first record (a one-part polygon of 5 points).
  constexpr std::size_t rec = 100, content = rec + 8, parts_at = content + 36, points_at = content + 40,
                        start_at = content + 44;
  // The constants come to content at 108, part count at 144, point count at 148 and the single
  // part start at 152. Record numbers and lengths are big-endian, shape data little-endian, hence
  // the two kinds of put calls.
  struct Case {
    const char* name;
    std::function<void(Bytes& main, Bytes& index)> damage;
    bool use_index;
  };
  // Each case breaks one rule. A point count of 6 needs 96 bytes where 80 are present; a part
  // start of 9 lies past 5 points; a content length of 20 words is 40 bytes, less than the 36-byte
  // header plus 8 bytes of counts. Where the record header is cut, the file length is lowered as
  // well, to 53 words, so that the header being cut short is what remains to be found.
  const Case cases[] = {
      {"record header cut", [](Bytes& m, Bytes&) { m.resize(rec + 5); test::put_be32(m, 24, (rec + 5 + 1) / 2); }, false},
      {"content beyond the file", [](Bytes& m, Bytes&) { test::put_be32(m, rec + 4, 1 << 20); }, false},
      {"negative content length", [](Bytes& m, Bytes&) { test::put_be32(m, rec + 4, -2); }, false},
      {"stated length beyond the real file", [&](Bytes& m, Bytes&) { m.resize(m.size() - 10); }, false},
      {"part count beyond the content", [](Bytes& m, Bytes&) { test::put_le32(m, parts_at, 1 << 28); }, false},
      {"negative part count", [](Bytes& m, Bytes&) { test::put_le32(m, parts_at, -1); }, false},
      {"point count beyond the content", [](Bytes& m, Bytes&) { test::put_le32(m, points_at, 6); }, false},
      {"part start beyond the points", [](Bytes& m, Bytes&) { test::put_le32(m, start_at, 9); }, false},
      {"first part start not 0", [](Bytes& m, Bytes&) { test::put_le32(m, start_at, 1); }, false},
      {"polygon shorter than its fixed part", [](Bytes& m, Bytes&) { test::put_be32(m, rec + 4, 20); }, false},
      {"point shorter than its fixed part",
       [&](Bytes& m, Bytes&) {
         // Turn the first record into a point record of 8 content bytes.
         test::put_le32(m, content, 1);
         // Four words are 8 bytes: the type and 4 more, where a point needs 20.
         test::put_be32(m, rec + 4, 4);
       },
       false},
      {"index offset inside the header", [](Bytes&, Bytes& x) { test::put_be32(x, 100, 10); }, true},
      {"index entry cut", [](Bytes&, Bytes& x) { x.resize(x.size() - 3); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes m = good_main;
    Bytes x = good_index;
    c.damage(m, x);
    const auto shp = dir.path() / "d.shp";
    // An index left by an earlier case would steer the walk, so it is removed before the main file
    // is written. Cases that need one write their own.
    std::filesystem::remove(dir.path() / "d.shx");
    test::write_bytes(shp, m);
    if (c.use_index) test::write_bytes(dir.path() / "d.shx", x);
    ShapeFileReader reader(platform::path_text(shp));
    // The file header stays acceptable in these cases, so the failure below belongs to the record
    // walk.
    ASSERT_TRUE(reader.read_header());
    EXPECT_FALSE(reader.build_table(kNoHook));
    EXPECT_EQ(reader.record_count(), 0u);
    std::int32_t number = 5, type = 0;
    std::optional<ShapeCoords> coords = ShapePoint{};
    // A query after the failed walk must report failure too. The outputs start with a type of 0
    // and a set point so that the -1 and the cleared coordinates can be seen.
    reader.query_coords_by_row(kNoHook, 1, number, type, coords);
    EXPECT_EQ(type, -1);
    EXPECT_FALSE(coords);
  }
}

// Record data checked by itself: counts and part starts must describe slices of the data.
TEST(ShapeGeometry, DecodeRefusesDataThatDoesNotDescribeItself) {
  // Drops the type and the box, 36 bytes, because decode_shape gets the type as an argument and
  // expects the data to begin with the counts.
  const auto data_of = [](const Bytes& content) { return Bytes(content.begin() + 36, content.end()); };
  const Bytes three_parts = data_of(test::parts_content(5, {ring(0, 0, 1, 4), ring(2, 2, 1, 4), ring(4, 4, 1, 4)}));
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    bool ok;
  };
  // In the undamaged data the counts are at bytes 0 and 4, the part starts 0, 4 and 8 at bytes 8,
  // 12 and 16, and the 12 points from byte 20. Starts of 0, 2, 1 would give a negative part size
  // and are refused. Starts of 0, 4, 4 are accepted and describe parts of 4, 0 and 8 points.
  const Case cases[] = {
      {"as written", [](Bytes&) {}, true},
      {"falling part starts", [](Bytes& d) { test::put_le32(d, 12, 2); test::put_le32(d, 16, 1); }, false},
      {"equal part starts give an empty part", [](Bytes& d) { test::put_le32(d, 12, 4); test::put_le32(d, 16, 4); }, true},
      {"last start beyond the points", [](Bytes& d) { test::put_le32(d, 16, 13); }, false},
      {"data cut inside the points", [](Bytes& d) { d.resize(d.size() - 1); }, false},
      {"data cut inside the starts", [](Bytes& d) { d.resize(10); }, false},
      {"shorter than the counts", [](Bytes& d) { d.resize(7); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes d = three_parts;
    c.damage(d);
    const auto g = decode_shape(kShapePolygon, d);
    ASSERT_EQ(g.has_value(), c.ok);
    if (g) {
      EXPECT_EQ(g->points.size(), 12u);
      // An empty part keeps its entry, so the sizes still number three.
      EXPECT_EQ(g->part_sizes.size(), 3u);
    }
  }
  // Multipoints: the point count must fit the data.
  Bytes mp = data_of(test::multipoint_content({{1, 2}, {3, 4}}));
  EXPECT_TRUE(decode_shape(kShapeMultiPoint, mp));
  // The data holds 4 + 32 = 36 bytes; three points would need 52.
  test::put_le32(mp, 0, 3);
  EXPECT_FALSE(decode_shape(kShapeMultiPoint, mp));
  test::put_le32(mp, 0, -1);
  EXPECT_FALSE(decode_shape(kShapeMultiPoint, mp));
  // One byte less than the two doubles of a point.
  EXPECT_FALSE(decode_shape(kShapePoint, Bytes(15)));
  // A null shape has no geometry to decode, however many bytes are handed over.
  EXPECT_FALSE(decode_shape(kShapeNull, Bytes(64)));
}

class ShapeQueries : public ::testing::Test {
 protected:
  // Writes the file and reads its header but does not build the table; the first query does that.
  // A failed assertion in here ends just this helper, not the calling test.
  void open(const ShapeFileWriter& w) {
    reader_.emplace(platform::path_text(w.write(dir_.path() / "q")));
    ASSERT_TRUE(reader_->read_header());
  }
  ShapeFileReader& reader() { return *reader_; }

  test::TempDir dir_;
  // Declared after dir_ so that it is destroyed first, before the directory with its file goes.
  // Empty until open() has run, so reader() must not be used earlier.
  std::optional<ShapeFileReader> reader_;
};

// The header box is wider than the records, which reach from -5 to 25, so the result shows that
// the box is taken from the header while the count comes from the table.
TEST_F(ShapeQueries, FileBoxBuildsTheTableAndGivesTheHeaderBox) {
  open(mixed_file().box({-9, -9, 99, 99}));
  std::uint32_t records = 0;
  std::optional<ShapeBox> box;
  reader().query_file_box(kNoHook, records, box);
  EXPECT_EQ(records, 8u);
  EXPECT_EQ(box, (ShapeBox{-9, -9, 99, 99}));
}

// Rows count from 1, so with eight rows both 0 and 9 are outside. Failure sets the type to -1 and
// the number to 0 and clears the box, but leaves the part count as the caller had it.
TEST_F(ShapeQueries, BoxByRowOutsideTheTableFails) {
  open(mixed_file());
  for (const std::int64_t row : {std::int64_t{0}, std::int64_t{9}, std::int64_t{-1}}) {
    SCOPED_TRACE(row);
    std::int32_t number = 4, type = 0;
    std::optional<ShapeBox> box = ShapeBox{};
    std::uint32_t parts = 42;
    reader().query_box_by_row(kNoHook, row, number, type, box, parts);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(number, 0);
    EXPECT_FALSE(box);
    EXPECT_EQ(parts, 42u);
  }
}

TEST_F(ShapeQueries, BoxByRowAndById) {
  open(mixed_file());
  std::int32_t number = 0, type = 0;
  std::optional<ShapeBox> box;
  std::uint32_t parts = 0;
  reader().query_box_by_row(kNoHook, 2, number, type, box, parts);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(type, 5);
  EXPECT_EQ(box, (ShapeBox{20, 20, 25, 25}));
  EXPECT_EQ(parts, 2u);

  // A null row: its number and type 0, no box.
  reader().query_box_by_row(kNoHook, 3, number, type, box, parts);
  // The null row is found, which the type shows: 0 here, against -1 for a row that does not exist.
  EXPECT_EQ(number, 3);
  EXPECT_EQ(type, 0);
  EXPECT_FALSE(box);

  std::int64_t row = 0;
  // The search goes by the record number stored in the table and returns the row, counted from 1.
  reader().query_box_by_id(kNoHook, 7, row, type, box, parts);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(box, (ShapeBox{7.5, 8.5, 7.5, 8.5}));
  EXPECT_EQ(parts, 0u);

  // The row of zeros carries record number 0.
  reader().query_box_by_id(kNoHook, 0, row, type, box, parts);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(type, 0);

  parts = 9;
  reader().query_box_by_id(kNoHook, 1234, row, type, box, parts);
  // Row 0 cannot be a real row, so it stands for not found.
  EXPECT_EQ(row, 0);
  EXPECT_EQ(type, -1);
  EXPECT_FALSE(box);
  EXPECT_EQ(parts, 9u);
}

// Record numbers need not be unique: both records carry 5, and the lookup stops at the first in
// file order.
TEST_F(ShapeQueries, BoxByIdTakesTheFirstRowOfARecordNumber) {
  ShapeFileWriter w;
  w.add(test::point_content(1, 1), 5).add(test::point_content(2, 2), 5);
  open(w);
  std::int64_t row = 0;
  std::int32_t type = 0;
  std::optional<ShapeBox> box;
  std::uint32_t parts = 0;
  reader().query_box_by_id(kNoHook, 5, row, type, box, parts);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(box, (ShapeBox{1, 1, 1, 1}));
}

TEST_F(ShapeQueries, CoordinatesOfEachType) {
  const std::vector<ShapePoint> nine = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}, {5, 5}, {5, 6}, {6, 6}, {5, 5}};
  ShapeFileWriter w;
  w.add(test::parts_content(5, {{nine.begin(), nine.begin() + 5}, {nine.begin() + 5, nine.end()}}));
  // The part types 0 and 4 do not appear in the coordinates; a multipatch comes back as plain
  // point lists, one per part.
  w.add(test::multipatch_content({{{0, 0}, {1, 0}, {0, 1}}, {{2, 2}, {3, 2}}}, {0, 4}));
  // A record without parts gives an empty list, not missing coordinates. Those are expected for
  // the null record in row 6.
  w.add(test::parts_content(3, {}));
  // Type 11 is the Z variant of a point and is reported as base type 1, with x and y only.
  w.add(test::point_content(3.25, -4.5, 11));
  w.add(test::multipoint_content({{1, 2}, {3, 4}, {5, 6}}));
  w.add(test::null_content());
  open(w);

  struct Case {
    std::int64_t row;
    std::int32_t type;
    std::optional<ShapeCoords> coords;
  };
  const Case cases[] = {
      {1, 5, ShapeCoords{std::vector<ShapePointList>{{nine.begin(), nine.begin() + 5}, {nine.begin() + 5, nine.end()}}}},
      {2, 31, ShapeCoords{std::vector<ShapePointList>{{{0, 0}, {1, 0}, {0, 1}}, {{2, 2}, {3, 2}}}}},
      {3, 3, ShapeCoords{std::vector<ShapePointList>{}}},
      {4, 1, ShapeCoords{ShapePoint{3.25, -4.5}}},
      {5, 8, ShapeCoords{ShapePointList{{1, 2}, {3, 4}, {5, 6}}}},
      {6, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    std::int32_t number = 0, type = -7;
    // A leftover value shows that the null record really clears the coordinates.
    std::optional<ShapeCoords> coords = ShapePoint{99, 99};
    reader().query_coords_by_row(kNoHook, c.row, number, type, coords);
    EXPECT_EQ(number, c.row);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(coords, c.coords);

    std::int64_t row = 0;
    coords = ShapePoint{99, 99};
    // The row can serve as the record number because the two are equal in this file, as the check
    // on number above has shown.
    reader().query_coords_by_id(kNoHook, static_cast<std::int32_t>(c.row), row, type, coords);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(coords, c.coords);
  }
}

TEST_F(ShapeQueries, CoordinatesOfAnUnknownRecordOrRowFail) {
  open(mixed_file());
  std::int64_t row = 3;
  std::int32_t type = 0, number = 3;
  std::optional<ShapeCoords> coords = ShapePoint{};
  reader().query_coords_by_id(kNoHook, 999, row, type, coords);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(type, -1);
  EXPECT_FALSE(coords);
  coords = ShapePoint{};
  reader().query_coords_by_row(kNoHook, 9, number, type, coords);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(type, -1);
  EXPECT_FALSE(coords);
}

// The table keeps a record's place and length but not its points, so a coordinate query depends on
// the file as it is now. The last record needs 36 bytes of data and only 28 are left after the
// cut.
TEST_F(ShapeQueries, FileChangedBehindTheTableFailsTheCoordinateQuery) {
  const auto w = mixed_file();
  open(w);
  std::uint32_t records = 0;
  std::optional<ShapeBox> box;
  // Builds the table while the file is still whole; otherwise the walk itself would fail and the
  // later read would not be tested.
  reader().query_file_box(kNoHook, records, box);
  ASSERT_EQ(records, 8u);
  // The file is cut behind the table's back: the last record's data is short now.
  Bytes cut = w.main_file();
  cut.resize(cut.size() - 8);
  test::write_bytes(dir_.path() / "q.shp", cut);
  std::int32_t number = 0, type = 0;
  std::optional<ShapeCoords> coords;
  reader().query_coords_by_row(kNoHook, 8, number, type, coords);
  EXPECT_EQ(type, -1);
  EXPECT_FALSE(coords);
}

TEST(ShapeFileGrenze, RegisterBordersOpenWithSixteenStatesInsideTheOverviewBox) {
  const auto sources = test::register_sources_dir();
  if (sources.empty()) GTEST_SKIP() << "register sources (../shared/data/register) are absent";
  // Named in lower case on purpose: the file is found without regard to case.
  ShapeFileReader reader(platform::path_text(sources / "grenze.shp"));
  ASSERT_TRUE(reader.is_open());
  ASSERT_TRUE(reader.read_header());
  std::uint32_t records = 0;
  std::optional<ShapeBox> box;
  reader.query_file_box(kNoHook, records, box);
  // The loop below indexes 16 rows, so a different count must stop the test here.
  ASSERT_EQ(records, 16u);
  const ShapeBox view{5.3, 47.15, 15.5, 55.3};
  // Borders count as inside.
  const auto inside = [&](const ShapeBox& b) {
    return b.xmin >= view.xmin && b.xmax <= view.xmax && b.ymin >= view.ymin && b.ymax <= view.ymax;
  };
  EXPECT_TRUE(inside(*box));
  std::size_t points = 0;
  for (std::int64_t row = 1; row <= 16; ++row) {
    SCOPED_TRACE(row);
    const ShapeRow& r = reader.rows()[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(r.record_number, row);
    EXPECT_EQ(r.shape_type, kShapePolygon);
    EXPECT_TRUE(inside(r.box));
    std::int32_t number = 0, type = 0;
    std::optional<ShapeCoords> coords;
    reader.query_coords_by_row(kNoHook, row, number, type, coords);
    ASSERT_TRUE(coords);
    // std::get throws if the variant holds another form; a polygon gives a list of point lists,
    // even when it has a single part.
    const auto& parts = std::get<std::vector<ShapePointList>>(*coords);
    EXPECT_EQ(parts.size(), r.parts);
    for (const auto& part : parts) {
      points += part.size();
      // front() and back() are undefined on an empty part, so this has to end the test first.
      ASSERT_FALSE(part.empty());
      EXPECT_EQ(part.front(), part.back());  // rings are closed
    }
  }
  // The sum over the states catches points lost or doubled in a part that would still look closed.
  EXPECT_EQ(points, 9426u);
}

}  // namespace
}  // namespace bx::graphics

namespace bx::graphics {
namespace {

// A pipe in the place of the main file leaves the reader without a file, and one in the place of
// the index file reads the records without it: at once, either way.
TEST(ShapeFilesOnHostileGround, APipeInTheirPlaceIsNeverOpened) {
  const test::SharedFolder folder(01777);
  test::plant_pipe(folder / "pipe.shp");
  // Written without an index because the pipe on the next line takes that name.
  const auto main = mixed_file().write(folder / "m", false);
  test::plant_pipe(folder / "m.shx");
  // Opening a pipe for reading normally blocks until a writer comes, so a reader that tried would
  // hang instead of failing. The deadline therefore has to exist before the first reader does.
  const test::Deadline deadline("a pipe as a shape file");
  const ShapeFileReader piped(platform::path_text(folder / "pipe.shp"));
  EXPECT_FALSE(piped.is_open());
  ShapeFileReader reader(platform::path_text(main));
  ASSERT_TRUE(reader.read_header());
  ASSERT_TRUE(reader.build_table(kNoHook));
  // The full count shows that the walk fell back to the record headers.
  EXPECT_EQ(reader.record_count(), 8u);
}

// The victim is a shape file itself, so that a read through the link would succeed.
TEST(ShapeFilesOnHostileGround, AStrangersLinkIsNotFollowed) {
  // Setting up another user's link takes rights that an ordinary test run may not have, so the
  // test is skipped then.
  if (!test::can_plant_for_stranger()) GTEST_SKIP() << test::kStrangerNeedsRoot;
  const Bytes bytes = mixed_file().main_file();
  const std::string shape(bytes.begin(), bytes.end());
  for (const mode_t mode : test::kSharedModes) {
    SCOPED_TRACE(test::planted_case(mode, test::StrangerLink::Live));
    // A new folder for each mode keeps the link of one round from getting in the way of the next.
    const test::SharedFolder folder(mode);
    const test::Victim victim(shape);
    ASSERT_TRUE(test::plant_stranger_link(folder / "fremd.shp", test::StrangerLink::Live, victim));
    const ShapeFileReader reader(platform::path_text(folder / "fremd.shp"));
    EXPECT_FALSE(reader.is_open());
  }
}

}  // namespace
}  // namespace bx::graphics
