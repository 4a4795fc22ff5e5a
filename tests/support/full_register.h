#pragma once
// The whole register built from the public register sources (converted into source tables and
// built by the maintenance mode), once per test program, in a scratch folder that lives until
// the program ends. Tests that need it skip when the sources are absent.

#include <string>

namespace bx::test {

// The folder of the built register tables ("/" at the end); empty when the sources are absent.
// A failing build is a test failure of the caller (error says why).
std::string full_register_folder(std::string& error);

// Opens the full register for a test with an empty position: the test is skipped when the
// sources are absent and fails when the register cannot be built or opened, so callers go on
// only when neither happened (IsSkipped(), HasFatalFailure()); close_register() closes it.
void open_full_register();

}  // namespace bx::test
