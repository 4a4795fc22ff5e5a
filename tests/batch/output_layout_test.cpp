/*
 * Checks the exact bytes that the batch output writes as columns, rows or csv, and how an output
 * file reaches its target. The layout tests pass a fixed position through the header and record
 * writers into a scratch file, commit it and compare what is read back with text built by hand.
 * Expected texts are in Windows-1252 with CR LF line ends, so literals with umlauts are converted
 * first. The OutputFile tests work on the file alone: the target keeps its old content until the
 * commit, long output arrives whole, and a failed write spoils the commit.
 */
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "batch/geodata/geodata_columns.h"
#include "batch/output/layout.h"
#include "batch/output/output_file.h"
#include "platform/sys/atomic_file.h"
#include "platform/text/cp1252.h"
#include "support/paths.h"

namespace bx::batch {
namespace {

using platform::utf8_to_cp1252;

// A text padded with blanks, or cut, to a width.
std::string fitted(std::string text, std::size_t width) {
  // Counts bytes, so the text must already be in Windows-1252, where an umlaut is one byte; in
  // UTF-8 "Östl. Meridian" would be padded one blank short.
  text.resize(width, ' ');
  return text;
}

// Writes through an OutputFile into a scratch file and reads the bytes back.
class Layout : public ::testing::Test {
 protected:
  // Creates the file on first use, so a test can begin with any writer and needs no setup of its
  // own.
  OutputFile& out() {
    if (!out_.is_open()) {
      EXPECT_TRUE(out_.create(file()));
    }
    return out_;
  }
  // Commits before reading, because the target holds nothing of the output until then. The tests
  // call it once, as their last step.
  std::string bytes() {
    EXPECT_TRUE(out_.commit());
    std::string b;
    EXPECT_TRUE(platform::read_file(file(), b));
    return b;
  }
  std::filesystem::path file() const { return dir_.path() / "ausgabe.bxa"; }

  // The numbers index the two switch lists directly: in wert, 1 is the projected Gauß-Krüger pair
  // and 18 the Bundesland; in weit, 1 is the line number and 5 the description.
  static GeoOptions options(std::initializer_list<int> wert, std::initializer_list<int> weit, Format f) {
    GeoOptions o;
    for (int n : wert) o.wert.at(static_cast<std::size_t>(n)) = true;
    for (int n : weit) o.weit.at(static_cast<std::size_t>(n)) = true;
    o.format = f;
    return o;
  }

  // A position with every value the geodata groups show.
  static core::Kartenparameter position() {
    core::Kartenparameter k;
    k.cGkRechtsOrig = "3612345";
    k.cGkHochOrig = "5645678";
    k.cGkRechts = "4412345";
    k.cGkHoch = "5645000";
    k.cWestGkRechts = "3612345";
    k.cWestGkHoch = "5645678";
    k.cOstGkRechts = "4412345";
    k.cOstGkHoch = "5645000";
    k.cGeoLangGr = "110145.0";
    k.cGeoBreitGr = "505840.0";
    k.cGeoLangDez = "11.029167";
    k.cGeoBreitDez = "50.977778";
    k.cUtmOst = "32642000";
    k.cUtmNord = "5649000";
    k.cUtmRef = "32U PB 42000 49000";  // 18 characters: wider than its column
    k.cBlattNummer1 = "5032";
    k.cBlattName1 = "Erfurt West";
    k.cEckGkRechts1 = "4410000";
    k.cEckGkHoch1 = "5640000";
    k.cEckGeoLangGr1 = "110000.0";
    k.cEckGeoBreitGr1 = "505400.0";
    k.cEckUtmOst1 = "32640000";
    k.cEckUtmNord1 = "5648000";
    // The double blanks matter: the rows layout keeps them, while columns and csv show single
    // ones.
    k.cTkKlein = "L5324  C5522  CC5518";
    k.cBlattNummer2 = "5033";
    k.cBlattNummer3 = "5132";
    k.cBlattNummer4 = "5133";
    k.cOrtsName = "Erfurt";
    k.cOrtsId = "16051000";
    k.cKreis = "Kreisfreie Stadt Erfurt mit Umland";  // 34 characters, cut in columns
    k.cRegBez = "nicht vorhanden";
    k.cBundesland = utf8_to_cp1252("Thüringen");
    return k;
  }

  // The line carries its number, the description and whether the object was itself a Gauß-Krüger
  // pair; without that flag the pair as read stays blank.
  void record(const GeoOptions& o, const core::Kartenparameter& k, RecordLine line) {
    write_geodata_record(out(), o, k, line);
  }

  // Declared before the output file, so it is destroyed after it: the file is closed before its
  // folder goes.
  test::TempDir dir_;
  OutputFile out_;
};

TEST_F(Layout, ColumnsFollowTheWorkedExample) {
  const GeoOptions o = options({1, 18}, {1}, Format::columns);
  write_header(out(), o.format, geodata_columns(o));
  record(o, position(), {1, "", false});
  // The columns are 7, 17 and 26 wide, 50 together, and a line drops its last two characters: 48
  // dashes, and 26 - 2 - 9 = 15 blanks after the nine letters of the Bundesland.
  const std::string expected = "Zeile  GKp (Bessel) R/H Bundesland\r\n" + std::string(48, '-') + "\r\n" +
                               "00001  4412345 5645000  " + utf8_to_cp1252("Thüringen") + std::string(15, ' ') +
                               "\r\n";
  EXPECT_EQ(bytes(), expected);
}

// A title wider than its column keeps a blank before the next title; the UTMref fits its column
// in its compact form; the records keep their columns.
TEST_F(Layout, WideTitlesAndUtmrefsInColumns) {
  // The first title has 20 characters in a column of 19, so the second starts at 21 instead of 19
  // and the third at 42 instead of 40. The dashes still follow the widths: 19 + 21 + 17 - 2 = 55.
  const GeoOptions o = options({2, 3, 13}, {}, Format::columns);
  write_header(out(), o.format, geodata_columns(o));
  record(o, position(), {1, "", false});
  EXPECT_EQ(bytes(), "Geo (Bessel) L/B [g] Geo (Bessel) L/B [d] UTMref (ETRS89)\r\n" + std::string(55, '-') + "\r\n" +
                         "110145.0 505840.0  11.029167 50.977778  32UPB4200049000\r\n");
}

// Seventeen groups plus line number and description give 19 cells, written once in each format
// from the same position, so the three expected texts differ only by the layout's rules.
TEST_F(Layout, EveryGroupInEachLayout) {
  std::vector<int> all;
  for (int n = 1; n <= 18; ++n)
    if (n != 8) all.push_back(n);
  for (const Format f : {Format::columns, Format::rows, Format::csv}) {
    SCOPED_TRACE(static_cast<int>(f));
    GeoOptions o = options({}, {1, 5}, f);
    for (int n : all) o.wert.at(static_cast<std::size_t>(n)) = true;
    // Each format gets a file of its own, named after its number, instead of the fixture's shared
    // one.
    OutputFile file;
    const auto path = dir_.path() / ("alle" + std::to_string(static_cast<int>(f)) + ".bxa");
    ASSERT_TRUE(file.create(path));
    write_header(file, f, geodata_columns(o));
    write_geodata_record(file, o, position(), {12, "  Kirche ", true});
    ASSERT_TRUE(file.commit());
    std::string got;
    ASSERT_TRUE(platform::read_file(path, got));
    std::string expected;
    switch (f) {
      case Format::columns: {
        // Each cell padded or cut to its width; the line less its last two characters.
        const std::vector<std::pair<std::string, std::size_t>> texts = {
            {"00012", 7}, {"  Kirche ", 32}, {"3612345 5645678", 17}, {"4412345 5645000", 17},
            {"3612345 5645678", 17}, {"4412345 5645000", 17}, {"110145.0 505840.0", 19},
            {"11.029167 50.977778", 21}, {"32642000 5649000", 18}, {"32UPB4200049000", 17},
            {"5032 Erfurt West", 42}, {"4410000 5640000 110000.0 505400.0 32640000 5648000", 52},
            {"L5324 C5522 CC5518", 20}, {"5033 5132 5133", 16}, {"Erfurt", 32}, {"16051000", 10},
            {"Kreisfreie Stadt Erfurt mit Umland", 26}, {"nicht vorhanden", 26}, {"Thüringen", 26}};
        // "Geo (Bessel) L/B [g]" is wider than its column of 19: it is written whole, and the next
        // titles follow one blank apart until a column starts behind them again.
        const std::vector<std::pair<std::string, std::size_t>> titles_before = {
            {"Zeile", 7}, {"Objekt", 32}, {"GKo (Bessel) R/H", 17}, {"GKp (Bessel) R/H", 17},
            {"Westl. Meridian", 17}, {"Östl. Meridian", 17}};
        const std::string shifted = "Geo (Bessel) L/B [g] Geo (Bessel) L/B [d] UTM (ETRS89) R/H UTMref (ETRS89) ";
        // The titles end, with their blank, at 21, 42, 59 and 75, the columns at 19, 40, 58 and
        // 75. The delay is used up after the fourth, so the later titles stand on their columns
        // again.
        ASSERT_EQ(shifted.size(), 19u + 21u + 18u + 17u);
        const std::vector<std::pair<std::string, std::size_t>> titles_after = {
            {"Blattnummer und Blattname TK25", 42}, {"Eckkoordinaten TK25 (GK, Geo und UTM)", 52},
            {"TK50/TK100/TKÜ200", 20}, {"Weitere TK25", 16}, {"Name der Ortschaft", 32}, {"Gem.-ID", 10},
            {"Kreis / Landkreis", 26}, {"Regierungsbezirk", 26}, {"Bundesland", 26}};
        std::string title, line;
        for (const auto& [text, width] : titles_before) title += fitted(utf8_to_cp1252(text), width);
        title += shifted;
        for (const auto& [text, width] : titles_after) title += fitted(utf8_to_cp1252(text), width);
        for (const auto& [text, width] : texts) line += fitted(utf8_to_cp1252(text), width);
        // The column of 26 ends after "mi", and with no blank left the next cell follows directly.
        EXPECT_NE(line.find("Kreisfreie Stadt Erfurt minicht vorhanden"), std::string::npos);  // cut, touching
        // The widths add up to 432, which gives 430 dashes. The title line loses all its trailing
        // blanks and ends after "Bundesland" at 416, whereas the record loses exactly two
        // characters and keeps the rest of its padding.
        expected = title.substr(0, title.find_last_not_of(' ') + 1) + "\r\n" + std::string(title.size() - 2, '-') +
                   "\r\n" + line.substr(0, line.size() - 2) + "\r\n";
        break;
      }
      case Format::rows: {
        // In rows the values appear whole: the number has no leading zeros, the description keeps
        // its outer blanks, the UTMref its inner ones, and the Kreis is not cut.
        const std::vector<std::pair<std::string, std::string>> rows = {
            {"Zeilennummer:", "12"},
            {"Objekt:", "  Kirche "},
            {"Gauß-Krüger (Bessel) [orig]:", "3612345 5645678"},
            {"Gauß-Krüger (Bessel) [pass]:", "4412345 5645000"},
            {"GK westl. Meridianstr.:", "3612345 5645678"},
            {"GK östl. Meridianstr.:", "4412345 5645000"},
            {"Geographische (Bessel) [g]:", "110145.0 505840.0"},
            {"Geographische (Bessel) [d]:", "11.029167 50.977778"},
            {"UTM-Koordinaten (ETRS89):", "32642000 5649000"},
            {"UTMref (ETRS89):", "32U PB 42000 49000"},
            {"Blattnummer / Blattname TK25:", "5032 Erfurt West"},
            {"Eckkoordinaten TK25:", "4410000 5640000 110000.0 505400.0 32640000 5648000"},
            {"TK50 / TK100 / TKÜ200:", "L5324  C5522  CC5518"},
            {"Nummern weiterer TK25:", "5033 5132 5133"},
            {"Name der Ortschaft:", "Erfurt"},
            {"Gemeinde-ID:", "16051000"},
            {"Kreis / Landkreis:", "Kreisfreie Stadt Erfurt mit Umland"},
            {"Regierungsbezirk:", "nicht vorhanden"},
            {"Bundesland:", "Thüringen"}};
        for (const auto& [label, value] : rows)
          expected += fitted(utf8_to_cp1252(label), 29) + utf8_to_cp1252(value) + "\r\n";
        // An empty line closes the record. The header call adds nothing in this format, so the
        // expected text starts with the first label.
        expected += "\r\n";
        break;
      }
      case Format::csv:
        // Csv has a title line but no dashes. Every field is quoted, the description loses its
        // outer blanks and double blanks become single, but the UTMref keeps its spaced form.
        expected = utf8_to_cp1252(
            "\"Zeile\";\"Objekt\";\"GKo (Bessel) R/H\";\"GKp (Bessel) R/H\";\"Westl. Meridian\";\"Östl. Meridian\";"
            "\"Geo (Bessel) L/B [g]\";\"Geo (Bessel) L/B [d]\";\"UTM (ETRS89) R/H\";\"UTMref (ETRS89)\";"
            "\"Blattnummer und Blattname TK25\";\"Eckkoordinaten TK25 (GK, Geo und UTM)\";\"TK50/TK100/TKÜ200\";"
            "\"Weitere TK25\";\"Name der Ortschaft\";\"Gem.-ID\";\"Kreis / Landkreis\";\"Regierungsbezirk\";"
            "\"Bundesland\"\r\n"
            "\"12\";\"Kirche\";\"3612345 5645678\";\"4412345 5645000\";\"3612345 5645678\";\"4412345 5645000\";"
            "\"110145.0 505840.0\";\"11.029167 50.977778\";\"32642000 5649000\";\"32U PB 42000 49000\";"
            "\"5032 Erfurt West\";\"4410000 5640000 110000.0 505400.0 32640000 5648000\";\"L5324 C5522 CC5518\";"
            "\"5033 5132 5133\";\"Erfurt\";\"16051000\";\"Kreisfreie Stadt Erfurt mit Umland\";"
            "\"nicht vorhanden\";\"Thüringen\"\r\n");
        break;
    }
    EXPECT_EQ(got, expected);
  }
}

// The corner run's cell holds four UTMrefs joined by blanks, an empty one where a corner has none.
TEST(CompactUtmrefs, DropsTheBlanksInsideEachUtmrefOnly) {
  // Blanks between UTMrefs must survive, since they mark the corners: two in a row stand for an
  // empty corner between, and a leading one for an empty first corner. Inside a UTMref three
  // blanks go, so 18 characters become 15.
  const struct {
    std::string_view cell, compact;
  } cases[] = {
      {"32U NB 58518 38896", "32UNB5851838896"},
      {"32U NB 58518 38896 32U NB 70236 39041 33U UT 01234 56789 32U NB 58393 50015",
       "32UNB5851838896 32UNB7023639041 33UUT0123456789 32UNB5839350015"},
      {"32U NB 58518 38896  32U NB 70236 39041", "32UNB5851838896  32UNB7023639041"},
      {" 32U NB 58518 38896", " 32UNB5851838896"},
      {"", ""},
  };
  for (const auto& c : cases) {
    ByteBuffer text;
    text.put("vorher ");  // what precedes the cell stays as it is
    text.put(c.cell);
    // 7 is the length of "vorher ", the position where the cell starts in the buffer.
    compact_utmrefs(text, 7);
    EXPECT_EQ(text.view(), "vorher " + std::string(c.compact)) << c.cell;
  }
}

TEST_F(Layout, EmptyValuesAndBlankRecords) {
  // Only the pair as read, for objects that are no Gauß-Krüger pair: the record line holds only
  // blanks and is not written.
  GeoOptions o = options({14}, {}, Format::columns);
  // The title has 16 characters, but the dashes follow the column: 17 - 2 = 15.
  write_header(out(), o.format, geodata_columns(o));
  record(o, position(), {1, "", false});
  record(o, position(), {2, "", false});
  // An empty description: 32 blanks in columns; the line number keeps the line.
  o = options({}, {1, 5}, Format::columns);
  // The full line is 7 + 32 = 39 characters. Less the last two, that leaves the five digits and 32
  // blanks, two of which belong to the number's column.
  record(o, core::Kartenparameter{}, {3, "", false});
  EXPECT_EQ(bytes(), "GKo (Bessel) R/H\r\n" + std::string(15, '-') + "\r\n00003" + std::string(32, ' ') + "\r\n");
}

TEST_F(Layout, EmptyValuesInRowsAndCsv) {
  GeoOptions o = options({6, 7}, {5}, Format::rows);
  record(o, core::Kartenparameter{}, {1, "", false});
  o.format = Format::csv;
  record(o, core::Kartenparameter{}, {2, "", false});
  // Labels fill 29 characters, and the five blanks after the corner label are the separators
  // between six empty values; in csv two of them remain. The literal is split after \xDC because a
  // hex escape would take the digits 200 as part of itself.
  EXPECT_EQ(bytes(), "Objekt:" + std::string(22, ' ') + "\r\n" +  //
                         "Eckkoordinaten TK25:" + std::string(9, ' ') + "     \r\n" +
                         "TK50 / TK100 / TK\xDC" "200:" + std::string(7, ' ') + "\r\n\r\n" +
                         "\"\";\"  \";\"\"\r\n");
}

TEST_F(Layout, LinesThatAreNoRecord) {
  // In rows an error line is followed by an empty line, as a record is; in columns and csv it
  // stands alone.
  for (const Format f : {Format::columns, Format::rows, Format::csv}) write_error(out(), f, "Syntaxfehler");
  write_plain(out(), "* Kommentar");
  // An empty text still produces a line of its own.
  write_plain(out(), "");
  EXPECT_EQ(bytes(), "Syntaxfehler\r\nSyntaxfehler\r\n\r\nSyntaxfehler\r\n* Kommentar\r\n\r\n");
}

TEST(OutputFile, KeepsTheOldFileUntilCommitted) {
  test::TempDir dir;
  const auto path = dir.path() / "ausgabe.bxa";
  ASSERT_TRUE(platform::write_file_atomically(path, "alt\r\n"));
  {
    // The inner block ends the object's life without a commit, which is what discards the output.
    OutputFile out;
    ASSERT_TRUE(out.create(path));
    out.write_line("neu");
    std::string b;
    ASSERT_TRUE(platform::read_file(path, b));
    EXPECT_EQ(b, "alt\r\n");
  }  // not committed: the temporary file goes, the old file stays
  std::string b;
  ASSERT_TRUE(platform::read_file(path, b));
  EXPECT_EQ(b, "alt\r\n");
  // Exactly one entry in the folder: the old file, with no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);

  OutputFile out;
  // Creating fails at once when the folder does not exist, not only at the commit.
  EXPECT_FALSE(out.create(dir.path() / "fehlt" / "ausgabe.bxa"));
}

// Megabytes of lines, one of them far longer than a write block, reach the file byte for byte.
TEST(OutputFile, LongOutputArrivesWhole) {
  test::TempDir dir;
  const auto path = dir.path() / "ausgabe.bxa";
  OutputFile out;
  ASSERT_TRUE(out.create(path));
  std::string expected;
  for (int n = 0; n < 60000; ++n) {
    // Lengths run through 0 to 96 fill characters, so line ends fall at changing places within the
    // write blocks.
    std::string line = std::to_string(n) + ";" + std::string(static_cast<std::size_t>(n % 97), 'x');
    if (n == 30000) line = std::string(300000, 'L');
    // The line is built in the output's own buffer; end_line adds the CR LF, which the expected
    // text has to add itself.
    ByteBuffer& text = out.start_line();
    text.put(line);
    ASSERT_TRUE(out.end_line());
    expected += line + "\r\n";
  }
  ASSERT_TRUE(out.commit());
  std::string got;
  ASSERT_TRUE(platform::read_file(path, got));
  // Makes sure the loop really produced megabytes: about 3.6 million bytes against a bound of
  // 3,145,728.
  EXPECT_GT(got.size(), std::size_t{3} << 20);
  // Compared as a truth value, so a mismatch does not print both texts, megabytes each.
  EXPECT_TRUE(got == expected);
}

// A write that fails on the writer's side refuses every later line; nothing reaches the target.
TEST(OutputFile, AFailedWriteRefusesTheRest) {
  test::TempDir dir;
  const auto path = dir.path() / "ausgabe.bxa";
  ASSERT_TRUE(platform::write_file_atomically(path, "alt\r\n"));
  // Files of this process may grow to 256 KiB only: the output needs a megabyte.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write return an error instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so the process may raise it again
  // afterwards.
  small.rlim_cur = 256 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  OutputFile out;
  // From here until the limit is restored, results are only collected: an ASSERT that returned
  // early would leave the limit and the ignored signal to the tests that follow.
  bool created = out.create(path);
  int refused = 0;
  // A line takes 52 bytes with its CR LF, so about 5,040 lines fit under the limit and 20,000 need
  // 1,040,000 bytes. Buffered lines may still be accepted after that point, hence the loose bound
  // of 10,000 refusals below.
  for (int n = 0; created && n < 20000; ++n)
    if (!out.write_line(std::string(50, 'x'))) ++refused;
  const bool committed = created && out.commit();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  ASSERT_TRUE(created);
  EXPECT_GT(refused, 10000);  // the lines after the failure, over half a megabyte
  EXPECT_TRUE(out.failed());
  EXPECT_FALSE(committed);
  std::string b;
  ASSERT_TRUE(platform::read_file(path, b));
  EXPECT_EQ(b, "alt\r\n");
  // The output object still exists here, so the temporary file was removed without waiting for its
  // destructor.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace bx::batch
