#pragma once
// The whole register built from the public register sources (converted into source tables and
// built by the maintenance mode, its index files built by a first opening). Under ctest the
// set-up test full_register_setup builds it once per run into the build tree and names the
// folder in BLATTIX_FULL_REGISTER; a test program started by hand builds its own copy once, in
// a scratch folder that lives until the program ends. Tests that need it skip when the sources
// are absent.

#include <filesystem>
#include <string>

namespace bx::test {

// The environment variable through which ctest hands the set-up test's folder to the tests.
inline constexpr const char* kFullRegisterVariable = "BLATTIX_FULL_REGISTER";

// Builds the whole register into the existing, empty folder. False with error saying why.
bool build_full_register(const std::filesystem::path& folder, std::string& error);

// The folder of the built register tables ("/" at the end); empty when the sources are absent.
// A failing build is a test failure of the caller (error says why). Tests only read the folder.
std::string full_register_folder(std::string& error);

// Opens the full register for a test with an empty position: the test is skipped when the
// sources are absent and fails when the register cannot be built or opened, so callers go on
// only when neither happened (IsSkipped(), HasFatalFailure()); close_register() closes it.
void open_full_register();

}  // namespace bx::test
