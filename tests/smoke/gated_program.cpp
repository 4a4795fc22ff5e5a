// The program as the tests on a real X server run it: held at the named pipes in the folder that
// BLATTIX_TEST_GATES names, once at each, until the test writes a line into the pipe ("opening":
// the start's register opening after its first table; "reopening": the start after the first
// window of the last run has reopened; "install": a maintenance run before its first change of the
// target's tables). A gate holds the thread that comes to it, as a long step of the work there
// would: the windows answer meanwhile only where that work runs beside their thread. Where there
// is no pipe of that name, nothing waits. It lies beside the program in the build tree, which the
// program takes its folders from.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "program.h"

namespace {

// Waits at the gate `name` in `folder` the first time it is called.
std::function<void()> gate(const std::filesystem::path& folder, const char* name) {
  return [pipe = folder / name, passed = std::make_shared<bool>(false)] {
    struct stat st {};
    if (std::exchange(*passed, true) || ::stat(pipe.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    std::ifstream in(pipe);
    std::string line;
    std::getline(in, line);
  };
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = std::getenv("BLATTIX_TEST_GATES");
  if (folder == nullptr || *folder == '\0') return bx::app::run(argc, argv);
  return bx::app::run(argc, argv, {gate(folder, "opening"), gate(folder, "reopening"), gate(folder, "install")});
}
