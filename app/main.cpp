// BLATTIX: the register of the German official topographic map sheets.
//
// Until the application shell exists, the program only knows the maintenance mode: started with
// the word "service:makedatabase" (any case) it builds the register tables and exits with 1 when
// that failed; otherwise it says whether the register is ready and where.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "core/maintenance/makedatabase.h"
#include "core/services.h"
#include "platform/sys/files.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace {

namespace fs = std::filesystem;

// The core's services on the terminal: status texts and boxes are printed.
class ConsoleServices final : public bx::core::Services {
 public:
  void hint(std::string_view text) override { print(stdout, text); }
  void status(bx::core::StatusKind, std::string_view text) override { print(stdout, text); }
  std::unique_ptr<bx::core::WaitNotice> wait_notice(std::string_view caption, std::string_view text) override {
    print(stdout, std::string(caption) + ": " + std::string(text));
    return std::make_unique<bx::core::WaitNotice>();
  }
  void message_box(std::string_view caption, std::string_view text, bx::core::BoxIcon) override {
    print(stderr, std::string(caption) + ": " + std::string(text));
  }
  void pointer(bx::core::Pointer) override {}
  void sound(std::string_view) override {}

 private:
  static void print(std::FILE* to, std::string_view cp1252) {
    std::string line = bx::platform::cp1252_to_utf8(cp1252);
    for (std::size_t at = 0; (at = line.find("\r\n", at)) != std::string::npos;) line.erase(at, 1);
    std::fprintf(to, "%s\n", line.c_str());
  }
};

// A folder setting: the environment variable when set, else the default below the build tree.
fs::path folder_setting(const char* variable, const fs::path& fallback) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0' ? fs::path(value) : fallback;
}

bx::core::MaintenanceSettings maintenance_settings() {
  std::error_code ec;
  // The program lies in <build>/app/; the build tree holds the source tables and the register.
  const fs::path build = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
  return {folder_setting("BLATTIX_MAKEDATABASE_SOURCE", build / "regsources"),
          folder_setting("BLATTIX_MAKEDATABASE_TARGET", build / "register"), "BLATTIX"};
}

bool register_ready(const fs::path& folder) {
  for (const char* table : {"TKME.DBF", "LAND.DBF", "ORT.DBF", "TKKL.DBF", "KREIS.DBF", "REGBEZ.DBF"})
    if (!bx::platform::find_file_nocase(folder, table)) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bx::core::MaintenanceSettings settings = maintenance_settings();
  for (int i = 1; i < argc; ++i) {
    if (!bx::core::is_makedatabase_word(argv[i])) continue;
    ConsoleServices console;
    bx::core::set_services(&console);
    const bool ok = bx::core::MAKEDATABASE(settings);
    bx::core::set_services(nullptr);
    return ok ? 0 : 1;
  }
  std::puts("BLATTIX 23.02");
  if (!register_ready(settings.target)) {
    std::printf("The register is not built yet (expected in %s).\n", settings.target.c_str());
    return 1;
  }
  std::printf("The register is ready in %s.\n", settings.target.c_str());
  return 0;
}
