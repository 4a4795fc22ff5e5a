#pragma once
// Access control lists on the tests' files and folders, set with setfacl (package acl) as a user
// sets them, and looked at through the system's attributes.

#include <filesystem>
#include <initializer_list>
#include <string>

namespace bx::test {

// Why access lists cannot be set on a folder, as a test that needs them says when it skips.
inline constexpr const char* kNoSetfacl = "setfacl is missing (package acl)";
inline constexpr const char* kKeepsNoAccessLists = "the temporary folder's file system keeps no access lists";

// Whether setfacl is there and the file system of `folder` keeps access lists; where not, the
// reason (one of the two above) is the result, and the folder and the system's error are written to
// the test's output.
const char* access_lists_missing(const std::filesystem::path& folder);

// Skips the running test where access lists cannot be set on `folder`.
#define BX_SKIP_WITHOUT_ACCESS_LISTS(folder)                                    \
  do {                                                                         \
    const char* const missing = ::bx::test::access_lists_missing(folder);      \
    if (missing == ::bx::test::kNoSetfacl) GTEST_SKIP() << bx::test::kNoSetfacl; \
    if (missing != nullptr) GTEST_SKIP() << bx::test::kKeepsNoAccessLists;      \
  } while (false)

// Runs `setfacl ARGS... PATH` (for example {"-m", "u:4243:rwx"}); a fatal test failure where it
// fails.
void setfacl(const std::filesystem::path& path, std::initializer_list<const char*> args);

// The access list (or, with `default_list`, the default list) of a file or folder (not followed)
// as getfacl writes it without comments, one entry a line; empty where it has none.
std::string access_list_of(const std::filesystem::path& path, bool default_list = false);

}  // namespace bx::test
