#pragma once
// The whole register built from the public register sources (converted into source tables and
// built by the maintenance mode), once per test program, in a scratch folder that lives until
// the program ends. Tests that need it skip when the sources are absent.

#include <string>

namespace bx::test {

// The folder of the built register tables ("/" at the end); empty when the sources are absent.
// A failing build is a test failure of the caller (error says why).
std::string full_register_folder(std::string& error);

}  // namespace bx::test
