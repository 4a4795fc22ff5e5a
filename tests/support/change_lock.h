#pragma once
// The change lock of a file named by its path, as the program's writers take it: the place found
// through the door, then the lock beside it. Tests name files by path; the program holds places.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sys/file_lock.h"

namespace bx::test {

// The lock, or nothing with failure.reason (the door's refusal or the lock's failure).
std::optional<platform::FileLock> change_lock(const std::filesystem::path& file, platform::FileLock::Failure& failure,
                                              std::chrono::milliseconds wait = platform::kChangeLockWait);
std::optional<platform::FileLock> change_lock(const std::filesystem::path& file, std::string& error,
                                              std::chrono::milliseconds wait = platform::kChangeLockWait);
// A lock taken otherwise, as change_lock gives it: nothing where it was not taken.
std::optional<platform::FileLock> held_only(platform::FileLock lock);
// The lock file's path beside `file`: its name + ".lock".
std::filesystem::path lock_path_of(const std::filesystem::path& file);

}  // namespace bx::test
