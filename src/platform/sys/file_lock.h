#pragma once
// An advisory lock on a lock file, held for the lifetime of the object.
//
// The lock belongs to the open file (flock), so it goes with the process: a killed process
// leaves no stale lock, and two objects of one process exclude each other like two processes.
// The lock file itself is never removed (removing it would let a second process lock a new file
// of the same name while a third still holds the old one).

#include <filesystem>
#include <optional>
#include <string>

namespace bx::platform {

class FileLock {
 public:
  enum class Mode { Shared, Exclusive };

  // Why a lock was not taken: `busy` when another holder has it (only for try_lock), else the
  // lock file could not be opened or locked and `reason` names it with the system's reason.
  struct Failure {
    bool busy = false;
    std::string reason;
  };

  // Takes the lock, waiting for other holders to let go of it. An exclusive lock makes the lock
  // file when it is missing; a shared one opens it only for reading and fails on a missing file
  // (no exclusive holder can have had it then).
  static FileLock lock(const std::filesystem::path& file, Mode mode, Failure& failure);
  // Takes the lock only when nobody holds it in a conflicting mode; otherwise fails at once.
  static FileLock try_lock(const std::filesystem::path& file, Mode mode, Failure& failure);
  // The exclusive lock that every program changing `file` holds while it reads, changes and
  // replaces it: on the lock file beside it (lock_file_of), waiting for other writers. When it
  // cannot be taken, `error` names the lock file and the reason.
  static FileLock lock_for_change(const std::filesystem::path& file, std::string& error);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Whether the lock is held.
  explicit operator bool() const { return fd_ >= 0; }

 private:
  FileLock() = default;
  static FileLock take(const std::filesystem::path& file, Mode mode, bool wait, Failure& failure);
  void release() noexcept;

  int fd_ = -1;
};

// The lock file that guards the changes of `file`: its name + ".lock", beside it.
std::filesystem::path lock_file_of(const std::filesystem::path& file);

}  // namespace bx::platform
