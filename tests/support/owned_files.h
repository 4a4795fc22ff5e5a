#pragma once
// Files, folders and links of a given owner, as the tests of the door's rules lay them out. Each
// fails the test (a fatal gtest failure, so use it through ASSERT_NO_FATAL_FAILURE where later
// steps rely on it) when the system refuses a step; giving to another owner needs root.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace bx::test {

// A user and a group that no one on the machine is: the other owner of the two-user cases.
inline constexpr uid_t kStranger = 4242;
inline constexpr gid_t kStrangerGroup = 4242;

// Writes `bytes` as the whole file with `mode`.
void write_bytes(const std::filesystem::path& file, const std::string& bytes, mode_t mode = 0644);
// Makes a symbolic link to `target`.
void make_link(const std::filesystem::path& target, const std::filesystem::path& link);
// Gives a file, folder or link (not followed) to `uid` and `gid`.
void give(const std::filesystem::path& path, uid_t uid, gid_t gid);
// Makes the folder (and the missing ones above it) with `mode`.
void make_folder(const std::filesystem::path& folder, mode_t mode);

}  // namespace bx::test
