#pragma once
// A scratch folder for a benchmark run on the full register, removed afterwards: "sources" for the
// converted source tables and "register" with the maintenance mode's marker file.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace bench {

struct ScratchRegister {
  explicit ScratchRegister(std::string_view name)
      : root(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(root / "register");
    std::ofstream(root / "register" / "BLATTIX.AEF") << "";
  }
  ~ScratchRegister() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  ScratchRegister(const ScratchRegister&) = delete;
  ScratchRegister& operator=(const ScratchRegister&) = delete;
  std::filesystem::path root;
};

}  // namespace bench
