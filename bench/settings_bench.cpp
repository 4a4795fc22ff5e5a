// The settings file's costs: one key written (found, locked, read, replaced and flushed) and one
// key read, in a settings file of the size that a user's blattix.ini reaches, as deep below the
// temporary folder as a user's lies below the root (home/.local/share/blattix). The loops are
// marked (bench/measured_loop.h), so that their instructions and system calls can be counted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ini/private_profile.h"
#include "measured_loop.h"

namespace {

namespace ini = bx::platform::ini;

// A scratch folder holding a settings file with a few sections of keys, removed at the end.
class ScratchSettings {
 public:
  ScratchSettings() {
    std::string pattern = (std::filesystem::temp_directory_path() / "blattix-settings-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    const std::filesystem::path user = folder_ / "home" / ".local" / "share" / "blattix";
    std::filesystem::create_directories(user);
    file_ = user / "blattix.ini";
    for (int section = 0; section < 8; ++section)
      for (int key = 0; key < 20; ++key)
        static_cast<void>(ini::write_value(file_, "Abschnitt" + std::to_string(section), "Schluessel" + std::to_string(key),
                                           "Wert " + std::to_string(key)));
  }
  ~ScratchSettings() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  ScratchSettings(const ScratchSettings&) = delete;
  ScratchSettings& operator=(const ScratchSettings&) = delete;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

void BM_WriteOneSetting(benchmark::State& state) {
  const ScratchSettings settings;
  int round = 0;
  bx::bench::measured_loop(state, [&] {
    const auto written = ini::write_value(settings.file(), "Abschnitt3", "Schluessel7", std::to_string(++round));
    if (!written) state.SkipWithError(written.error().c_str());
  });
}
BENCHMARK(BM_WriteOneSetting)->Unit(benchmark::kMicrosecond);

void BM_ReadOneSetting(benchmark::State& state) {
  const ScratchSettings settings;
  bx::bench::measured_loop(
      state, [&] { benchmark::DoNotOptimize(ini::read_value(settings.file(), "Abschnitt5", "Schluessel11")); });
}
BENCHMARK(BM_ReadOneSetting)->Unit(benchmark::kMicrosecond);

}  // namespace
