#pragma once
// A user and group database of a test's own: a child process that sees files of the test's in
// place of /etc/passwd and /etc/group (bind mounts in a mount namespace of its own, so that the
// machine's files stay as they are whatever happens), and no name service cache (nscd) that
// would answer from the machine's. Needs root.

#include <filesystem>
#include <string>

namespace bx::test {

// Makes the calling process (a child, which may do nothing else with its mounts) see `passwd`
// and `group` (whole files' texts, written into `folder`) as the user and group database; false
// where a step failed (no root, no namespaces).
bool see_user_database(const std::filesystem::path& folder, const std::string& passwd, const std::string& group);

}  // namespace bx::test
