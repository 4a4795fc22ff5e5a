/*
 * Points the home, XDG and temporary folder variables at one scratch folder, unless a parent
 * process has done so already.
 */
#include "support/own_home.h"

#include <cstdlib>
#include <filesystem>

namespace bx::test {

OwnHome::OwnHome() {
  // An empty value counts as unset.
  if (const char* own = std::getenv("BLATTIX_TEST_HOME"); own != nullptr && *own != '\0') return;
  namespace fs = std::filesystem;
  // Must come before the loop sets TMPDIR, because TempDir picks its place from the temporary
  // folder in force at that moment.
  const fs::path& root = root_.emplace().path();
  const fs::path home = root / "home";
  const struct {
    const char* variable;
    fs::path folder;
  } folders[] = {
      {"HOME", home},
      {"XDG_CONFIG_HOME", home / ".config"},
      {"XDG_DATA_HOME", home / ".local/share"},
      {"XDG_CACHE_HOME", home / ".cache"},
      {"XDG_STATE_HOME", home / ".local/state"},
      {"XDG_RUNTIME_DIR", root / "runtime"},
      {"TMPDIR", root / "tmp"},
      {"BLATTIX_TEST_HOME", root},
  };
  for (const auto& f : folders) {
    fs::create_directories(f.folder);
    ::setenv(f.variable, f.folder.c_str(), 1);
  }
  fs::permissions(root / "runtime", fs::perms::owner_all);
  // Temporary files as in /tmp, which the other users of the tests reach as well.
  fs::permissions(root / "tmp", fs::perms::all | fs::perms::sticky_bit);
  // Others may pass through to tmp but cannot list the root.
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
}

}  // namespace bx::test
