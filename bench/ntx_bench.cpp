// Index creation over 20,000 records of 30-character keys, and seeks on that index.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <random>

#include "platform/table/table.h"

namespace {

namespace fs = std::filesystem;
using namespace bx::platform;

constexpr int kRecords = 20000;

// A scratch folder with a table of kRecords random 30-character names, removed at exit.
struct Fixture {
  // The process id keeps two runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("blattix-ntx-bench-" + std::to_string(getpid()));
  // The names in the order of the records, kept so that BM_Seek looks only for keys that exist.
  std::vector<std::string> keys;

  Fixture() {
    fs::create_directories(dir);
    std::string error;
    auto t = DbfTable::make({{"NAME", 'C', 30, 0}}, error);
    // A fixed seed, so that repeated runs of the program index the same names.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> letter('A', 'Z');
    for (int i = 0; i < kRecords; ++i) {
      // The letters fill the whole field width, so the stored name has no trailing blanks and
      // equals the key sought later.
      std::string key(30, ' ');
      for (char& c : key) c = static_cast<char>(letter(rng));
      t->put(t->append_blank(), 0, key);
      keys.push_back(key);
    }
    if (!t->save_as(dir / "BENCH.DBF", error)) throw std::runtime_error(error);
  }
  ~Fixture() {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Made when a benchmark first asks for it and removed at process exit, so all benchmarks here
// share one table.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Computes the index key from the first field, the same one that the expression "NAME" given to
// create_index refers to.
std::string name_key(const RecordView& r) { return std::string(r.get(0)); }

void BM_CreateIndex20000(benchmark::State& state) {
  Table t;
  // An error set before the loop makes the loop run no iterations, so no return is needed here.
  if (!t.open(fixture().dir / "BENCH.DBF")) state.SkipWithError(t.error().c_str());
  for (auto _ : state) {
    if (!t.create_index(fixture().dir / "bench.ntx", "NAME", name_key)) state.SkipWithError(t.error().c_str());
  }
}
BENCHMARK(BM_CreateIndex20000)->Unit(benchmark::kMillisecond);

void BM_Seek(benchmark::State& state) {
  Table t;
  if (!t.open(fixture().dir / "BENCH.DBF") ||
      !t.create_index(fixture().dir / "bench.ntx", "NAME", name_key))
    state.SkipWithError(t.error().c_str());
  const auto& keys = fixture().keys;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.seek(keys[i]));
    // 7919 shares no factor with 20000, so the walk reaches every key before it repeats one: 0,
    // 7919, 15838, 3757 and so on. The jumps keep neighbouring records from being sought one after
    // the other.
    i = (i + 7919) % keys.size();
  }
}
BENCHMARK(BM_Seek)->Unit(benchmark::kNanosecond);

void BM_OpenIndex(benchmark::State& state) {
  Table t;
  if (!t.open(fixture().dir / "BENCH.DBF") ||
      !t.create_index(fixture().dir / "bench.ntx", "NAME", name_key))
    state.SkipWithError(t.error().c_str());
  for (auto _ : state) {
    // Closes the index left open by the setup or by the previous iteration; the time of closing is
    // part of the result.
    t.close_indexes();
    if (!t.open_index(fixture().dir / "bench.ntx")) state.SkipWithError(t.error().c_str());
  }
}
BENCHMARK(BM_OpenIndex)->Unit(benchmark::kMillisecond);

}  // namespace
