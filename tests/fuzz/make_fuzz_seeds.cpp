// Writes the seed corpus of the fuzz targets with the project's own writers:
//   make_fuzz_seeds <corpus folder>   ->   <corpus folder>/<target>/seed-<name>
// The seeds are small valid files; run once and commit them.

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "batch/utf16_bytes.h"
#include "core/maintenance/source_tables.h"
#include "core/register/definitions.h"
#include "core/register/krypt.h"
#include "fuzz_files.h"
#include "platform/ini/private_profile.h"
#include "platform/sys/atomic_file.h"
#include "platform/table/dbf.h"
#include "platform/table/table.h"
#include "platform/text/cp1252.h"
#include "support/shape_writer.h"

using namespace bx;
using test::Bytes;
using test::ShapeFileWriter;
namespace fs = std::filesystem;

namespace {

// Reads back what a writer has put on disk, so that a seed holds the exact bytes of that file. A
// failed read ends in require instead of giving an empty seed.
std::string read_whole(const fs::path& path) {
  std::string bytes;
  fuzz::require(platform::read_file(path, bytes), "a written seed can be read");
  return bytes;
}

// Binary mode keeps CR LF and zero bytes as they are, and trunc replaces the seed of an earlier
// run. Two seeds of one target therefore need different names, or the later one overwrites the
// earlier. The string_view carries its length, so a zero byte does not end the seed.
void put_seed(const fs::path& corpus, const char* target, const std::string& name, std::string_view bytes) {
  const fs::path dir = corpus / target;
  fs::create_directories(dir);
  std::ofstream out(dir / ("seed-" + name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  fuzz::require(out.good(), "a seed is written");
}

std::string as_text(const Bytes& b) { return {b.begin(), b.end()}; }

void dbf_seeds(const fs::path& corpus) {
  const fs::path small = fuzz::scratch_dir() / "small.dbf";
  fuzz::require(fuzz::write_small_table(small), "the small table is written");
  put_seed(corpus, "dbf", "small-table", read_whole(small));

  std::string error;
  // Each field is given as name, type, width and decimals. No record is appended, so the
  // serialized table consists of its structure alone.
  auto empty = platform::DbfTable::make({{"NAME", 'C', 20, 0}, {"DATUM", 'D', 8, 0}, {"OK", 'L', 1, 0}}, error);
  fuzz::require(empty.has_value(), "an empty table is made");
  put_seed(corpus, "dbf", "no-records", empty->serialize());

  auto wide = platform::DbfTable::make({{"TEXT", 'C', 254, 0}, {"WERT", 'N', 20, 6}, {"X", 'N', 1, 0}}, error);
  fuzz::require(wide.has_value(), "a wide table is made");
  // The texts are 1, 101 and 201 characters long, of the letters a, b and c, and stay below the
  // field's width of 254. The numbers are 0, -1234.5 and -2469, and the one-character field takes
  // 0, 1 and 2.
  for (int i = 0; i < 3; ++i) {
    const std::uint32_t r = wide->append_blank();
    wide->put(r, 0, std::string(static_cast<std::size_t>(100 * i + 1), static_cast<char>('a' + i)));
    wide->put_number(r, 1, -1234.5 * i);
    wide->put_number(r, 2, i);
  }
  wide->set_deleted(2, true);
  put_seed(corpus, "dbf", "wide-fields", wide->serialize());
}

// Indexes the same small table three times, so the seeds differ only through key width and
// uniqueness. The table is written here again, which makes the function independent of dbf_seeds.
void ntx_seeds(const fs::path& corpus) {
  const fs::path small = fuzz::scratch_dir() / "small.dbf";
  fuzz::require(fuzz::write_small_table(small), "the small table is written");
  struct Index {
    const char* name;
    std::size_t width;  // the key: the key field blank-padded to this width
    bool unique;
  };
  // Keys of 250 characters leave room for only a few per index page, so the same records spread
  // over more pages than with keys of 6. Each round opens its own Table and reuses seed.ntx, which
  // is why the seed is read before the next round starts.
  for (const Index& ix : {Index{"one-page", 6, false}, Index{"unique", 6, true}, Index{"deep-tree", 250, false}}) {
    platform::Table table;
    fuzz::require(table.open(small), "the small table opens");
    const fs::path ntx = fuzz::scratch_dir() / "seed.ntx";
    // resize pads a short key with blanks and would also cut a longer one, so each key has exactly
    // the index's width.
    const auto key = [&](const platform::RecordView& r) {
      std::string k(r.get(fuzz::kSmallTableKeyField));
      k.resize(ix.width, ' ');
      return k;
    };
    fuzz::require(table.create_index(ntx, "KEY", key, ix.unique), "an index is written");
    put_seed(corpus, "ntx", ix.name, read_whole(ntx));
  }
}

// The shape target's input: flag byte (1: with index), index length (little endian), index, main file.
std::string shape_input(const ShapeFileWriter& w, bool with_index) {
  // Without an index the text stays empty and the length bytes below come out as 0, so the main
  // file starts right after them.
  const std::string index = with_index ? as_text(w.index_file()) : std::string();
  std::string out(1, with_index ? '\1' : '\0');
  // Lowest byte first: a length of 300 gives the bytes 44, 1, 0, 0. The mask keeps one byte of the
  // shifted length before the cast.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((index.size() >> (8 * i)) & 0xFF);
  return out + index + as_text(w.main_file());
}

// Puts many kinds of record into one file, since the reader has to go from one kind to the next:
// polygons with one and with two parts, a null shape, a PolyLineM, a point, a multipoint and a
// multipatch.
void shape_seeds(const fs::path& corpus) {
  ShapeFileWriter mixed;
  mixed.add(test::parts_content(5, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}));
  mixed.add(test::parts_content(5, {{{20, 20}, {20, 25}, {25, 20}, {20, 20}}, {{21, 21}, {21, 22}, {22, 21}, {21, 21}}}));
  mixed.add(test::null_content());
  mixed.add({}, 77);
  mixed.add(test::parts_content(23, {{{1, 1}, {2, 3}, {4, 1}}}));
  mixed.add(test::point_content(7.5, 8.5));
  mixed.add(test::multipoint_content({{1, 2}, {3, 4}}));
  // The last list holds one part type for each part: the three points get 0, the four points of
  // the closed ring get 2.
  mixed.add(test::multipatch_content({{{0, 0}, {1, 0}, {0, 1}}, {{2, 2}, {3, 2}, {2, 3}, {2, 2}}}, {0, 2}));
  // Both seeds share the same main file. Only flag, length and index differ, which gives the walk
  // with index and the walk without one the same records.
  put_seed(corpus, "shape", "mixed-with-index", shape_input(mixed, true));
  put_seed(corpus, "shape", "mixed-without-index", shape_input(mixed, false));

  ShapeFileWriter points;
  // Four records of a single type, with the points (0,0), (1,2), (2,4) and (3,6), as a contrast to
  // the mixed file.
  for (int i = 0; i < 4; ++i) points.add(test::point_content(i, 2.0 * i, 11));
  put_seed(corpus, "shape", "points", shape_input(points, true));
}

// All writes go to one INI file, each on top of the result of those before it, so the order of the
// set calls shapes both seeds.
void ini_seeds(const fs::path& corpus) {
  const fs::path ini = fuzz::scratch_dir() / "seed.ini";
  // The source text is UTF-8, so the value is converted to CP1252 before it is written.
  const auto set = [&](const char* section, const char* key, const char* value, platform::ini::NewSection placement) {
    fuzz::require(platform::ini::write_value(ini, section, key, platform::utf8_to_cp1252(value), placement).ok(),
                  "an INI value is written");
  };
  using platform::ini::NewSection;
  set("Allgemein", "Ansicht", "10 20 300 200", NewSection::AfterBlankLineUnlessNamed);
  set("Allgemein", "Schrift", "Arial,10,0", NewSection::AfterBlankLineUnlessNamed);
  set("Fenster", "WEITERETK25", "1", NewSection::AfterBlankLineUnlessNamed);
  set("Größe", "Breite", "Straße = 12", NewSection::AfterBlankLineUnlessNamed);
  // Taken between the writes: this seed holds the file before the last two changes. Moving it
  // below them would make both seeds equal.
  put_seed(corpus, "ini", "sections", read_whole(ini));
  set("Letzte Dateien", "Datei1", "/home/nutzer/karte.shp", NewSection::Adjoin);
  set("Allgemein", "Ansicht", "", NewSection::Adjoin);
  // By now a further section has been added with the other placement, and Ansicht has been written
  // a second time, with an empty value.
  put_seed(corpus, "ini", "rewritten", read_whole(ini));
}

// The servers target's input: table selector, index selector, table length, table, index file.
void server_seed(const fs::path& corpus, const std::string& name, core::RegisterTable which, std::size_t index,
                 std::vector<platform::DbfField> fields, const std::vector<std::vector<std::string>>& rows) {
  // Builds the table in memory, writes it to disk, has the project's own code index it there and
  // joins both files into one input. The parameter index is a position in the table's list of
  // index definitions and must exist there.
  std::string error;
  auto t = platform::DbfTable::make(std::move(fields), error);
  fuzz::require(t.has_value(), "a register table is made");
  for (const auto& row : rows) {
    const auto r = t->append_blank();
    // The table holds what KRYPT returns for a value, and that result has to fit the field's
    // width. A row shorter than the field list leaves its last fields blank.
    for (std::size_t f = 0; f < row.size(); ++f) fuzz::require(t->put(r, f, core::KRYPT(row[f])), "a value fits");
  }
  const std::string table = t->serialize();
  const fs::path dbf = fuzz::write_scratch("seed.dbf", table);
  platform::Table open;
  fuzz::require(open.open(dbf), "the register table opens");
  const core::TableDefinition& def = core::table_definition(which);
  // The folder is passed as text with a slash at its end. The index file is then read back from
  // that folder under the definition's stem, so this call has to come first.
  fuzz::require(core::build_index(open, def.indexes[index], fuzz::scratch_dir().string() + "/"), "an index is built");
  std::string input(1, static_cast<char>(which));
  input += static_cast<char>(index);
  // The table's length goes in front, lowest byte first, because table and index follow each other
  // without a separator.
  for (int i = 0; i < 4; ++i) input += static_cast<char>((table.size() >> (8 * i)) & 0xFF);
  put_seed(corpus, "servers", name,
           input + table + read_whole(fuzz::scratch_dir() / (std::string(def.indexes[index].stem) + ".ntx")));
}

// The three seeds use three different tables and the index positions 0, 1 and 2. The values of a
// row stand in the order of the fields. \xF6 is "ö" in CP1252, and the escape ends there because
// the next letter, r, is no hex digit.
void server_seeds(const fs::path& corpus) {
  server_seed(corpus, "counties", core::RegisterTable::Kreis, 0, {{"KREIS", 'C', 40}, {"AGS", 'C', 5}, {"KFZ", 'C', 3}},
              {{"Kiel", "01002", "KI"}, {"Rendsburg-Eckernf\xF6rde", "01058", "RD"}, {"Kassel", "06611", "KS"}});
  server_seed(corpus, "sheets", core::RegisterTable::Tk25, 1,
              {{"TK25NR", 'C', 4}, {"TK25NAME", 'C', 30}, {"AGSLAND", 'C', 2}, {"AGSORT", 'C', 8}},
              {{"5025", "Erfurt West", "16", "16051000"}, {"5026", "Erfurt Ost", "16", "16051000"},
               {"1523", "Rendsburg", "01", "01058135"}});
  server_seed(corpus, "places", core::RegisterTable::Lokal, 2,
              {{"ORT", 'C', 40}, {"AGS", 'C', 8}, {"LAENGE_B", 'C', 8}, {"BREITE_B", 'C', 8}, {"PLZZUS", 'C', 5},
               {"TYP", 'C', 1}},
              {{"Erfurt", "16051000", "110145.0", "505840.0", "99084", "1"},
               {"Rendsburg", "01058135", "093945.0", "541820.0", "24768", "2"}});
}

// The maintenance target's input: source selector (in the order of the source tables), table.
void makedatabase_seeds(const fs::path& corpus) {
  // The source tables are written once, and every seed below starts from these files, either
  // unchanged or altered in memory.
  const fs::path folder = fuzz::scratch_dir() / "sources";
  fuzz::require(fuzz::write_source_tables(folder), "the source tables are written");
  // A source lies in a folder of its own name, as in <name>/<name>.DBF.
  const auto table = [&folder](core::SourceTable s) {
    const std::string name(core::source_layout(s).name);
    return read_whole(folder / name / (name + ".DBF"));
  };
  // The selector byte is the enum's value. It is chosen apart from the table's bytes, so a table
  // can also be filed under another source.
  const auto input = [](core::SourceTable s, const std::string& bytes) {
    return std::string(1, static_cast<char>(s)) + bytes;
  };
  for (const core::SourceTable s : core::kSourceTables)
    put_seed(corpus, "makedatabase", std::string(core::source_layout(s).name), input(s, table(s)));
  // Tables of another kind in the place of a source, and one whose header counts fewer records.
  using core::SourceTable;
  // The selector says Tk50 while the bytes are those of the Kreis table, so the fields do not
  // belong to the source that was selected.
  put_seed(corpus, "makedatabase", "kreis-as-tk50", input(SourceTable::Tk50, table(SourceTable::Kreis)));
  put_seed(corpus, "makedatabase", "tk200-as-tk100", input(SourceTable::Tk100, table(SourceTable::Tk200)));
  std::string counted = table(SourceTable::Kreis);
  // Bytes 4 to 7 of a DBF header hold the record count, lowest byte first. With fewer than 256
  // records the upper bytes are 0, so the count becomes 1 while all the records stay in the file.
  counted[4] = 1;
  put_seed(corpus, "makedatabase", "kreis-counts-one", input(SourceTable::Kreis, counted));
  std::string error;
  // A Tk50 table with the sheet number as its only field and one record in it.
  auto nameless = platform::DbfTable::make({{"TK50NR", 'C', 6, 0}}, error);
  fuzz::require(nameless.has_value(), "a table is made");
  nameless->put(nameless->append_blank(), 0, "L5124");
  put_seed(corpus, "makedatabase", "tk50-without-name", input(SourceTable::Tk50, nameless->serialize()));
  // Two fields of one type and width whose names are swapped (in their 32-byte descriptors after
  // the 32-byte header): only their values' forms tell.
  const auto swap_names = [](std::string bytes, std::size_t i, std::size_t j) {
    // A field name fills the first 11 bytes of its descriptor. Fields count from 0, so 2 and 3
    // exchange the bytes from 96 and from 128 on. Types, widths and records stay in place, and the
    // change is made to a copy because bytes is passed by value.
    for (std::size_t k = 0; k < 11; ++k) std::swap(bytes[32 + 32 * i + k], bytes[32 + 32 * j + k]);
    return bytes;
  };
  put_seed(corpus, "makedatabase", "ortref-coordinates-swapped",
           input(SourceTable::OrtRef, swap_names(table(SourceTable::OrtRef), 2, 3)));
  put_seed(corpus, "makedatabase", "orttlref-id-and-latitude-swapped",
           input(SourceTable::OrtTlRef, swap_names(table(SourceTable::OrtTlRef), 1, 3)));
}

// The register-source target's input: file selector (in name order), the file's text.
void regsource_seeds(const fs::path& corpus) {
  // A text's position is its selector, so the order is part of the input format. The texts include
  // quoted fields, a comma inside quotes, empty fields and UTF-8 letters. The last text writes "ß"
  // in octal, since octal escapes end after three digits while \x9F would take in the e that
  // follows.
  const char* const files[] = {
      "AGS,KREIS,KFZ\r\n01001,\"Flensburg, Stadt\",FL\r\n",
      "AGS,BUNDESLAND,BEZUG,BEHOERDE,STRASSE,PLZORT,TELEFON,FAX\r\n06,Hessen,HVBG,Amt,Weg 1,65195 Wiesbaden,,\r\n",
      "ORT,AGS,LAENGE_B,BREITE_B,PLZZUS,TYP\r\nKiel,01002000,100818.6,541924.3,,3\r\n",
      "ORT,AGS,LAENGE_B,BREITE_B,TYP\r\nSchilksee,01002000,101023.4,542511.9,5\r\n",
      "AGS,REGBEZ\r\n051,D\xC3\xBCsseldorf\r\n",
      "TK25NR,TK25NAME,AGSLAND,AGSORT\r\n5025,H\xC3\xB6nebach,06,06632020\r\n5024,Rotenburg,06,06632019\r\n",
      "\"TKKLNR\",\"TKKLNAME\",\"TKKLTYP\"\r\n\"L5124\",\"Bad Hersfeld\",\"L \"\r\n\"CC5518\",\"Gie\303\237en\",\"CC\"\r\n",
  };
  char pick = 0;
  for (const char* text : files) {
    // to_string turns pick into a number, so the first name ends in 0, whereas the seed itself
    // starts with the raw byte 0.
    put_seed(corpus, "regsources", "file-" + std::to_string(pick), std::string(1, pick) + text);
    ++pick;
  }
}

// This seed is the plain text of an INI file with CR LF line ends; no selector or length stands in
// front.
void profile_seeds(const fs::path& corpus) {
  put_seed(corpus, "profile", "settings",
           "[Copyright]\r\nCopyright=BLATTIX-Projekt\r\nVersion=BLATTIX 23.02\r\n\r\n[Config]\r\n"
           "Farben=220250235255225225255128128153204153222240222\r\nGradient=015\r\nGradDir=007\r\n"
           "Ansicht=00050000500074600478\r\nTooltip=T\r\nFensOffen=STEUER WEITERETK25 ECKKOORD\r\n");
}

// Control files: every kind of line once, with CR LF, with LF alone, in UTF-8, a line too long and
// UTF-16.
void control_file_seeds(const fs::path& corpus) {
  // The last line has no line break, so the end of the file has to finish a line as well.
  const std::string lines =
      "* Kopf // kein Objekt\r\n\r\n3500000 5800000\r\n32500000   5800000\r\n073000.0 503000.0\r\n7,5 50,25\r\n"
      "5025\r\nl4316\r\nl_Leipzig\r\nC5502\r\nC_Kassel\r\nCC5502\r\nCC_Erfurt\r\n#05315000\r\n#Bonn\r\nLeipzig\r\n"
      "3500000//Kirche St. Marien// 5800000\r\n//Kirche//\r\n//Kirche 5025\r\n//a// 5025 //b//\r\n"
      "3500000 5800000 X\r\n7.5 503000.0\r\n502\r\nCC550";
  put_seed(corpus, "controlfile", "every-kind", lines);
  std::string lf = lines;
  // Removes the CR of each pair. Afterwards at stands on the LF, from where the search goes on;
  // every round shortens the text, so the loop ends.
  for (std::size_t at = 0; (at = lf.find("\r\n", at)) != std::string::npos;) lf.erase(at, 1);
  put_seed(corpus, "controlfile", "lf-only", lf);
  // The literal is split before each e because a hex escape would otherwise take that letter as a
  // further digit.
  put_seed(corpus, "controlfile", "utf8", "#K\xC3\xB6ln\n//Stra\xC3\x9F" "e// Wei\xC3\x9F" "enfels\n");
  // The line of 151 characters stands between two ordinary ones, so reading can also be tried
  // beyond it.
  put_seed(corpus, "controlfile", "too-long", "5025\r\n" + std::string(151, 'a') + "\r\n5026\r\n");
  // UTF-16: little-endian with a byte order mark, "Köln" and a surrogate pair; big-endian without
  // one, LF alone and an odd last byte.
  put_seed(corpus, "controlfile", "utf16le",
           test::utf16_units(u"\uFEFF#K\u00F6ln\r\n5025 \U0001F600\r\n", test::Utf16Bytes::little_endian));
  put_seed(corpus, "controlfile", "utf16be",
           test::utf16_units(u"3500000 5800000\nl4316", test::Utf16Bytes::big_endian) + "x");

  // The editors' loader: a first byte for the limit (0: the editors' own), then the file.
  put_seed(corpus, "editorfile", "cp1252", std::string(1, '\0') + "* K\xF6ln\r\n5025\r\n#M\xFCnchen");
  // The limit byte is 7. Counted in bytes, the first line with its LF is exactly that long, since
  // "ö" takes two. The other editor seeds need std::string(1, '\0') because a literal that starts
  // with a zero byte would count as empty.
  put_seed(corpus, "editorfile", "utf8-cut", "\x07#K\xC3\xB6ln\n5025\n");
  // After the UTF-8 byte order mark the lines end in CR LF, in CR alone, in LF alone and once more
  // in CR LF, the last line being empty.
  put_seed(corpus, "editorfile", "bom-mixed-ends", std::string(1, '\0') + "\xEF\xBB\xBF\xC3\xBC\r\nab\rcd\n\r\n");
  // UTF-16 little-endian with a byte order mark: "Łódź", a surrogate pair, a lone surrogate and an
  // odd last byte.
  put_seed(corpus, "editorfile", "utf16le",
           std::string(1, '\0') +
               test::utf16_units(u"\uFEFF#\u0141\u00F3d\u017A\r\n5025 \U0001F600\n\xD800x\r\n", test::Utf16Bytes::little_endian) + "y");
}

}  // namespace

// Returns 2 when the folder argument is missing or further arguments follow. The groups write the
// scratch files they read themselves, so none depends on another having run.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <corpus folder>\n");
    return 2;
  }
  const fs::path corpus = argv[1];
  dbf_seeds(corpus);
  ntx_seeds(corpus);
  shape_seeds(corpus);
  ini_seeds(corpus);
  server_seeds(corpus);
  makedatabase_seeds(corpus);
  regsource_seeds(corpus);
  profile_seeds(corpus);
  control_file_seeds(corpus);
  return 0;
}
