#pragma once
// An advisory lock on a lock file, held for the lifetime of the object.
//
// The lock belongs to the open file (flock), so it goes with the process: a killed process
// leaves no stale lock, and two objects of one process exclude each other like two processes.
// The lock file itself is never removed (removing it would let a second process lock a new file
// of the same name while a third still holds the old one). A new lock file is readable by
// everyone and writable by whoever may make files in its folder, and an exclusive lock opens a
// lock file that the caller may only read for reading (flock needs no more on a local file
// system): a lock file that one user made does not lock another user out.
//
// A lock file may lie in a folder that other users may write, where anyone can put something else
// in its place, and may be anyone's: it is opened through the door (door.h) in its held folder,
// without blocking and without following a symbolic link, and only a regular file serves. A pipe, a device, a folder or a link of its name is refused at once with
// its name, for every way of locking; nothing waits on it and nothing is made beside it.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sys/door.h"

namespace bx::platform {

// How long a change of a shared file waits for another program's lock on it before it gives up:
// long enough for any write of a settings file, short enough that a program stopped while it
// holds the lock (in a debugger, on a frozen network file system) blocks nobody for long.
inline constexpr std::chrono::milliseconds kChangeLockWait{5000};

class FileLock {
 public:
  enum class Mode { Shared, Exclusive };

  // Why a lock was not taken: `busy` when another holder has it (at once for try_lock, or still
  // at the end of a bounded wait), else the lock file could not be opened or locked; `reason`
  // names the file with the system's reason.
  struct Failure {
    bool busy = false;
    std::string reason;
  };

  // Takes the lock, waiting for other holders to let go of it. An exclusive lock makes the lock
  // file when it is missing; a shared one fails on a missing file (no exclusive holder can have
  // had it then). A lock file that cannot be made because the caller may not write its folder
  // is refused naming that folder. A path's folders are walked and judged; its own name is the
  // lock file's and is never followed.
  static FileLock lock(const Place& file, Mode mode, Failure& failure);
  static FileLock lock(const std::filesystem::path& file, Mode mode, Failure& failure);
  // The same, waiting at most `wait` for other holders.
  static FileLock lock(const Place& file, Mode mode, Failure& failure, std::chrono::milliseconds wait);
  static FileLock lock(const std::filesystem::path& file, Mode mode, Failure& failure, std::chrono::milliseconds wait);
  // Takes the lock only when nobody holds it in a conflicting mode; otherwise fails at once.
  static FileLock try_lock(const Place& file, Mode mode, Failure& failure);
  static FileLock try_lock(const std::filesystem::path& file, Mode mode, Failure& failure);
  // An exclusive lock on a file the caller holds open (`fd`, which must stay open while the lock
  // is held), waiting at most `wait`; `file` only names it in the failure.
  static FileLock lock_open_file(int fd, const std::filesystem::path& file, std::chrono::milliseconds wait,
                                 Failure& failure);
  // The exclusive lock that every program changing the file at `file` holds while it reads,
  // changes and replaces it: on the lock file beside it (lock_file_of), waiting at most `wait`
  // for other writers. A name that stands for something other than a regular file (a device, a
  // folder, a link) gets no lock file. When the lock cannot be taken, failure.reason is the
  // whole message: the file, or the lock file and the reason, or that another program holds it.
  static FileLock lock_for_change(const Place& file, Failure& failure,
                                  std::chrono::milliseconds wait = kChangeLockWait);
  // The same with the message only.
  static FileLock lock_for_change(const Place& file, std::string& error,
                                  std::chrono::milliseconds wait = kChangeLockWait);
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Whether the lock is held.
  explicit operator bool() const { return fd_ >= 0; }

 private:
  FileLock() = default;
  // wait: nothing to wait without end, zero to try once.
  static FileLock take(const Place& file, Mode mode, std::optional<std::chrono::milliseconds> wait, Failure& failure);
  static FileLock take(const std::filesystem::path& file, Mode mode, std::optional<std::chrono::milliseconds> wait,
                       Failure& failure);
  bool acquire(const std::filesystem::path& file, Mode mode, std::optional<std::chrono::milliseconds> wait,
               Failure& failure);
  void release() noexcept;

  int fd_ = -1;
};

// The lock file that guards the changes of the file at `file`: its name + ".lock", beside it.
Place lock_file_of(const Place& file);

}  // namespace bx::platform
