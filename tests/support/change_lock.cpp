/*
 * Turns a path into a held change lock by resolving its place first and locking that place second.
 * Failure at either step gives an empty optional, so a result with a value is a lock that is held.
 */
#include "support/change_lock.h"

#include "platform/sys/door.h"

namespace bx::test {

std::optional<platform::FileLock> change_lock(const std::filesystem::path& file, platform::FileLock::Failure& failure,
                                              std::chrono::milliseconds wait) {
  // Clears what an earlier call left in a reused failure object.
  failure = {};
  const auto place = platform::find_place(file, platform::LastLink::Follow, failure.reason);
  if (!place) return std::nullopt;
  platform::FileLock lock = platform::FileLock::lock_for_change(*place, failure, wait);
  if (!lock) return std::nullopt;
  return lock;
}

std::optional<platform::FileLock> change_lock(const std::filesystem::path& file, std::string& error,
                                              std::chrono::milliseconds wait) {
  platform::FileLock::Failure failure;
  auto lock = change_lock(file, failure, wait);
  // On success the caller's error text stays as it was.
  if (!lock) error = failure.reason;
  return lock;
}

std::optional<platform::FileLock> held_only(platform::FileLock lock) {
  if (!lock) return std::nullopt;
  return lock;
}

std::filesystem::path lock_path_of(const std::filesystem::path& file) {
  std::filesystem::path lock = file;
  // Appends to the name without a separator: "a/b.txt" gives "a/b.txt.lock".
  lock += ".lock";
  return lock;
}

}  // namespace bx::test
