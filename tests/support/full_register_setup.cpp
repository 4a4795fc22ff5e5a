// The set-up test of a ctest run: builds the whole register once into the folder it is given,
// which the tests then only open. The register is built beside the folder and moved into place
// when complete, so the folder is either a whole register or absent; an old one is removed
// first, so no test ever opens the register of an earlier run.

#include <filesystem>
#include <iostream>
#include <string>

#include "support/full_register.h"
#include "support/paths.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::cerr << "usage: full_register_setup FOLDER\n";
    return 2;
  }
  const fs::path target = argv[1];
  const fs::path partial = target.string() + ".partial";
  std::error_code ec;
  for (const fs::path& old : {target, partial}) {
    if (fs::remove_all(old, ec); ec) {
      std::cerr << "cannot remove " << old << " of an earlier run: " << ec.message() << "\n";
      return 1;
    }
  }
  if (bx::test::register_sources_dir().empty()) {
    std::cout << "the register sources are absent: tests on the full register skip\n";
    return 0;
  }
  if (!fs::create_directories(partial, ec)) {
    std::cerr << "cannot create " << partial << ": " << ec.message() << "\n";
    return 1;
  }
  std::string error;
  if (!bx::test::build_full_register(partial, error)) {
    std::cerr << "building the register failed: " << error << "\n";
    fs::remove_all(partial, ec);
    return 1;
  }
  fs::rename(partial, target, ec);
  if (ec) {
    std::cerr << "cannot move the register to " << target << ": " << ec.message() << "\n";
    fs::remove_all(partial, ec);
    return 1;
  }
  std::cout << "built the register in " << target << "\n";
  return 0;
}
