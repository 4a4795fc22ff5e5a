#pragma once
// Access control lists on the tests' files and folders, set with setfacl (package acl) as a user
// sets them, and looked at through the system's attributes.

#include <filesystem>
#include <initializer_list>
#include <string>

namespace bx::test {

// Whether setfacl is there and the file system of `folder` keeps access lists: where not, a test
// of them skips with that reason (why names it).
bool access_lists_work(const std::filesystem::path& folder, std::string& why);

// Runs `setfacl ARGS... PATH` (for example {"-m", "u:4243:rwx"}); a fatal test failure where it
// fails.
void setfacl(const std::filesystem::path& path, std::initializer_list<const char*> args);

// The access list (or, with `default_list`, the default list) of a file or folder (not followed)
// as getfacl writes it without comments, one entry a line; empty where it has none.
std::string access_list_of(const std::filesystem::path& path, bool default_list = false);

}  // namespace bx::test
