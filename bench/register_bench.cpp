// Opening the register: rebuilding all eighteen index files, and opening the six servers with
// every index present, on a synthetic register of the full register's size (about 3,000
// sheets and 13,000 places).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <random>

#include "core/register/definitions.h"
#include "core/register/krypt.h"
#include "core/register/open_close.h"
#include "platform/table/dbf.h"
#include "measured_loop.h"

namespace {

namespace fs = std::filesystem;
using bx::platform::DbfField;
using bx::platform::DbfTable;
using bx::core::RegisterTable;

// A capital followed by small letters. Subtracting 32 turns an ASCII small letter into its capital
// ('q' 113 to 'Q' 81). The generator is passed by reference, so each call moves the shared
// sequence on.
std::string random_name(std::mt19937& rng, std::size_t length) {
  std::uniform_int_distribution<int> letter('a', 'z');
  std::string s(1, static_cast<char>(letter(rng) - 32));
  while (s.size() < length) s += static_cast<char>(letter(rng));
  return s;
}

// Pads with zeros on the left: 7 at width 3 gives "007". A number longer than the width is
// returned uncut; the min keeps the unsigned subtraction from wrapping round in that case.
std::string digits(unsigned value, int width) {
  std::string s = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - std::min<std::size_t>(s.size(), static_cast<std::size_t>(width)), '0') + s;
}

// Writes a register table of count records into folder; row(i) gives the clear values in the
// table's field order, text fields are scrambled.
template <class Row>
void write_table(const fs::path& folder, bx::core::RegisterTable table, int count, Row row) {
  const bx::core::TableDefinition& def = bx::core::table_definition(table);
  // Copied from the definition's field list, a form that older versions build as well
  // (bench/side_by_side measures this benchmark against them).
  const std::vector<DbfField> fields(def.fields.begin(), def.fields.end());
  const fs::path file = folder / def.file;
  std::string error;
  auto t = DbfTable::make(fields, error);
  for (int i = 0; i < count; ++i) {
    const auto n = t->append_blank();
    // Called once per record in ascending order, which matters because the rows draw from a shared
    // generator. The row must supply a value for every field of the definition, since the index
    // below is not checked.
    const std::vector<std::string> values = row(i);
    for (std::size_t f = 0; f < fields.size(); ++f)
      t->put(n, f, fields[f].type == 'C' ? bx::core::KRYPT(values[f]) : values[f]);
  }
  if (!t->save_as(file, error)) throw std::runtime_error(error);
}

// Owns a scratch folder with the six tables in one subfolder and their indexes in another. The
// separation lets erase_indexes() empty the index folder without touching a table.
struct SyntheticRegister {
  fs::path dir = fs::temp_directory_path() / ("blattix-register-bench-" + std::to_string(getpid()));
  bx::core::RegisterPaths paths;

  SyntheticRegister() {
    fs::create_directories(dir / "daten");
    fs::create_directories(dir / "index");
    // Both folders are passed with a closing slash, as open_build_register() does for the real
    // register.
    paths = {(dir / "daten").string() + "/", (dir / "index").string() + "/", "BLATTIX"};
    // One seeded generator serves all the tables, and braced lists are evaluated from left to
    // right, so the content is repeatable. Another random_name call, or another order of the
    // tables, changes every name drawn after it.
    std::mt19937 rng(1);
    const fs::path d = dir / "daten";
    write_table(d, RegisterTable::Tk25, 3000, [&](int i) {
                  // The step of 3 keeps the numbers distinct and within four digits: they run from
                  // 1000 to 9997 over the 3,000 records.
                  return std::vector<std::string>{digits(static_cast<unsigned>(1000 + i * 3), 4), random_name(rng, 14),
                                                  digits(static_cast<unsigned>(1 + i % 16), 2),
                                                  digits(static_cast<unsigned>(1000000 + i * 17), 8)};
                });
    write_table(d, RegisterTable::Land, 17, [&](int i) {
                  return std::vector<std::string>{random_name(rng, 12), digits(static_cast<unsigned>(i), 2), random_name(rng, 30),
                                                  random_name(rng, 40), random_name(rng, 20), random_name(rng, 20),
                                                  "0361 1234", "0361 5678"};
                });
    write_table(d, RegisterTable::Lokal, 13000, [&](int i) {
                  // Distinct numbers in steps of 7, padded to eight digits: "01000000", "01000007"
                  // and so on. The next two values are built to eight characters each, such as
                  // "055000.0" and "470000.0", and repeat in different cycles, so that the places
                  // are spread out.
                  return std::vector<std::string>{random_name(rng, 12), digits(static_cast<unsigned>(1000000 + i * 7), 8),
                                                  "0" + digits(static_cast<unsigned>(55000 + i % 900), 5) + ".0",
                                                  digits(static_cast<unsigned>(470000 + (i * 37) % 80000), 6) + ".0",
                                                  digits(static_cast<unsigned>(i), 5), std::to_string(1 + i % 8)};
                });
    write_table(d, RegisterTable::TkKl, 1100, [&](int i) {
      return std::vector<std::string>{"L" + digits(static_cast<unsigned>(1000 + i), 4), random_name(rng, 12), "L "};
    });
    write_table(d, RegisterTable::Kreis, 400, [&](int i) {
      // Runs from "01000" to "05389", so the padding to five digits is needed throughout.
      return std::vector<std::string>{random_name(rng, 14), digits(static_cast<unsigned>(1000 + i * 11), 5), "KFZ"};
    });
    write_table(d, RegisterTable::RegBez, 40, [&](int i) {
      return std::vector<std::string>{random_name(rng, 10), digits(static_cast<unsigned>(10 + i), 3)};
    });
  }
  ~SyntheticRegister() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void erase_indexes() const {
    // The folder is read into a vector before anything is removed, because it is unspecified
    // whether a directory iterator still sees entries that change during the walk.
    for (const auto& e : std::vector<fs::path>(fs::directory_iterator(dir / "index"), {})) fs::remove(e);
  }
};

// Written on the first call and removed at process exit. Both benchmarks make that first call
// outside the measured time.
SyntheticRegister& reg() {
  static SyntheticRegister r;
  return r;
}

// Each iteration opens the register with an empty index folder, so that DBOEFFNEN has to build the
// files anew. Closing and erasing are done with the clock stopped, and in this order, so that no
// index is still in use when it is removed.
void BM_RebuildAllEighteenIndexes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bx::core::DBSCHLIESSEN();
    reg().erase_indexes();
    state.ResumeTiming();
    if (!bx::core::DBOEFFNEN(reg().paths)) state.SkipWithError("the register did not open");
  }
  // Closes what the last iteration opened, so that the next benchmark, or the removal of the
  // folder, finds no open tables.
  bx::core::DBSCHLIESSEN();
}
BENCHMARK(BM_RebuildAllEighteenIndexes)->Unit(benchmark::kMillisecond);

void BM_OpenSixServersWithAllIndexes(benchmark::State& state) {
  // Opened once before the loop so that missing index files are built here, even when this
  // benchmark is run alone; the loop then finds them all present.
  if (!bx::core::DBOEFFNEN(reg().paths)) state.SkipWithError("the register did not open");
  bx::bench::measured_loop(state, [&] {
    // Closing belongs to the measured work here, unlike in the rebuild benchmark: an iteration is
    // one close and one open. The first one closes the register opened above.
    bx::core::DBSCHLIESSEN();
    if (!bx::core::DBOEFFNEN(reg().paths)) state.SkipWithError("the register did not open");
  });
  bx::core::DBSCHLIESSEN();
}
BENCHMARK(BM_OpenSixServersWithAllIndexes)->Unit(benchmark::kMillisecond);

}  // namespace
