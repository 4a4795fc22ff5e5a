// Writes the seed corpus of the fuzz targets with the project's own writers:
//   make_fuzz_seeds <corpus folder>   ->   <corpus folder>/<target>/seed-<name>
// The seeds are small valid files; run once and commit them.

#include <cstdio>
#include <fstream>
#include <string>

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

std::string read_whole(const fs::path& path) {
  std::string bytes;
  fuzz::require(platform::read_file(path, bytes), "a written seed can be read");
  return bytes;
}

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
  auto empty = platform::DbfTable::make({{"NAME", 'C', 20, 0}, {"DATUM", 'D', 8, 0}, {"OK", 'L', 1, 0}}, error);
  fuzz::require(empty.has_value(), "an empty table is made");
  put_seed(corpus, "dbf", "no-records", empty->serialize());

  auto wide = platform::DbfTable::make({{"TEXT", 'C', 254, 0}, {"WERT", 'N', 20, 6}, {"X", 'N', 1, 0}}, error);
  fuzz::require(wide.has_value(), "a wide table is made");
  for (int i = 0; i < 3; ++i) {
    const std::uint32_t r = wide->append_blank();
    wide->put(r, 0, std::string(static_cast<std::size_t>(100 * i + 1), static_cast<char>('a' + i)));
    wide->put_number(r, 1, -1234.5 * i);
    wide->put_number(r, 2, i);
  }
  wide->set_deleted(2, true);
  put_seed(corpus, "dbf", "wide-fields", wide->serialize());
}

void ntx_seeds(const fs::path& corpus) {
  const fs::path small = fuzz::scratch_dir() / "small.dbf";
  fuzz::require(fuzz::write_small_table(small), "the small table is written");
  struct Index {
    const char* name;
    std::size_t width;  // the key: the key field blank-padded to this width
    bool unique;
  };
  for (const Index& ix : {Index{"one-page", 6, false}, Index{"unique", 6, true}, Index{"deep-tree", 250, false}}) {
    platform::Table table;
    fuzz::require(table.open(small), "the small table opens");
    const fs::path ntx = fuzz::scratch_dir() / "seed.ntx";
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
  const std::string index = with_index ? as_text(w.index_file()) : std::string();
  std::string out(1, with_index ? '\1' : '\0');
  for (int i = 0; i < 4; ++i) out += static_cast<char>((index.size() >> (8 * i)) & 0xFF);
  return out + index + as_text(w.main_file());
}

void shape_seeds(const fs::path& corpus) {
  ShapeFileWriter mixed;
  mixed.add(test::parts_content(5, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}));
  mixed.add(test::parts_content(5, {{{20, 20}, {20, 25}, {25, 20}, {20, 20}}, {{21, 21}, {21, 22}, {22, 21}, {21, 21}}}));
  mixed.add(test::null_content());
  mixed.add({}, 77);
  mixed.add(test::parts_content(23, {{{1, 1}, {2, 3}, {4, 1}}}));
  mixed.add(test::point_content(7.5, 8.5));
  mixed.add(test::multipoint_content({{1, 2}, {3, 4}}));
  mixed.add(test::multipatch_content({{{0, 0}, {1, 0}, {0, 1}}, {{2, 2}, {3, 2}, {2, 3}, {2, 2}}}, {0, 2}));
  put_seed(corpus, "shape", "mixed-with-index", shape_input(mixed, true));
  put_seed(corpus, "shape", "mixed-without-index", shape_input(mixed, false));

  ShapeFileWriter points;
  for (int i = 0; i < 4; ++i) points.add(test::point_content(i, 2.0 * i, 11));
  put_seed(corpus, "shape", "points", shape_input(points, true));
}

void ini_seeds(const fs::path& corpus) {
  const fs::path ini = fuzz::scratch_dir() / "seed.ini";
  const auto set = [&](const char* section, const char* key, const char* value, platform::ini::NewSection placement) {
    fuzz::require(platform::ini::write_value(ini, section, key, platform::utf8_to_cp1252(value), placement).ok(),
                  "an INI value is written");
  };
  using platform::ini::NewSection;
  set("Allgemein", "Ansicht", "10 20 300 200", NewSection::AfterBlankLine);
  set("Allgemein", "Schrift", "Arial,10,0", NewSection::AfterBlankLine);
  set("Fenster", "WEITERETK25", "1", NewSection::AfterBlankLine);
  set("Größe", "Breite", "Straße = 12", NewSection::AfterBlankLine);
  put_seed(corpus, "ini", "sections", read_whole(ini));
  set("Letzte Dateien", "Datei1", "/home/nutzer/karte.shp", NewSection::Adjoin);
  set("Allgemein", "Ansicht", "", NewSection::Adjoin);
  put_seed(corpus, "ini", "rewritten", read_whole(ini));
}

}  // namespace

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
  return 0;
}
