#pragma once
// Hostile ground for tests of the program's file accesses: a folder that others may write, and
// what another user plants there in a file's place (a pipe, a link of a stranger's, live or
// dangling), with a victim file of the caller's that such a link points to.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/file_state.h"
#include "support/paths.h"

namespace bx::test {

// The owner of what a stranger planted: a user that exists nowhere.
inline constexpr uid_t kStranger = 4242;
// Why a test of a stranger's link skips: only root may give a link to another user.
inline constexpr const char* kStrangerNeedsRoot = "a stranger's link needs a test run as root (lchown)";

// A folder (in a scratch folder of its own) that others may write: 01777 (sticky, as /tmp) or
// 02775 (a group folder without sticky bit).
class SharedFolder {
 public:
  explicit SharedFolder(mode_t mode);
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  TempDir scratch_;
  std::filesystem::path path_;
};
inline constexpr mode_t kSharedModes[] = {01777, 02775};

// A file of the caller's with known bytes, in a folder that only the caller may write: what a
// stranger's link points to.
class Victim {
 public:
  // A text of its own, or the bytes given (a picture, a table) where the use would reject a text.
  Victim();
  explicit Victim(const std::string& bytes);
  const std::filesystem::path& path() const { return path_; }
  // A name beside it where nothing is: where a dangling link points.
  std::filesystem::path missing() const { return dir_.path() / "missing"; }
  // Whether the file is exactly as it was made (inode, owner, mode, bytes).
  bool unchanged() const { return file_state(path_) == state_; }

 private:
  TempDir dir_;
  std::filesystem::path path_;
  FileState state_;
};

// Makes a named pipe at `at`; a test failure when that fails.
void plant_pipe(const std::filesystem::path& at);
// Whether this process may give a link to kStranger (only root may).
bool can_plant_for_stranger();
// Makes a link at `at` to `target` that belongs to kStranger; false when it cannot be given.
bool plant_stranger_link(const std::filesystem::path& at, const std::filesystem::path& target);

// A stranger's link to the victim file, or a dangling one to the name beside it.
enum class StrangerLink { Live, Dangling };
inline constexpr StrangerLink kStrangerLinks[] = {StrangerLink::Live, StrangerLink::Dangling};
// Makes a stranger's link of that kind at `at`; false when it cannot be given.
bool plant_stranger_link(const std::filesystem::path& at, StrangerLink kind, const Victim& victim);
// Names a case of a shared folder's mode and a link's kind, for SCOPED_TRACE.
std::string planted_case(mode_t folder_mode, StrangerLink kind);
// Whether the victim is as it was made and nothing was made where a dangling link points.
bool untouched(const Victim& victim);

}  // namespace bx::test
