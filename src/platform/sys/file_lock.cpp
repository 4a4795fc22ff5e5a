#include "platform/sys/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/unique_fd.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;
using std::chrono::milliseconds;

namespace {

// The longest pause between two tries of a bounded wait: the wait ends at most this late after
// the holder lets go, and the waiting process stays asleep in between.
constexpr milliseconds kLongestPause{50};

// The permissions of a new lock file: everyone may read it, which is all that flock needs on a
// local file system, and whoever may make files in its folder may also write it, since a network
// file system (NFS) takes an exclusive flock only on a descriptor open for writing.
mode_t new_lock_file_mode(const Folder& folder) {
  return S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH | (folder.status().st_mode & (S_IWGRP | S_IWOTH));
}

// How every lock file is opened: a pipe in its place must not block the open, a symbolic link
// in its place is not followed, a terminal does not become the program's, and programs that the
// caller starts do not inherit it.
constexpr int kLockFileFlags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

// Opens an existing lock file: for a shared lock for reading; for an exclusive one for reading
// and writing, or for reading only where the caller may not write it (one that another user
// made), which serves on a local file system.
UniqueFd open_existing_lock_file(const Place& file, FileLock::Mode mode) {
  const int at = file.folder.fd();
  if (mode == FileLock::Mode::Exclusive) {
    UniqueFd fd(::openat(at, file.name.c_str(), O_RDWR | kLockFileFlags));
    if (fd || (errno != EACCES && errno != EPERM && errno != EROFS)) return fd;
  }
  return UniqueFd(::openat(at, file.name.c_str(), O_RDONLY | kLockFileFlags));
}

// The opened lock file when it is a regular file; else nothing, with the reason.
UniqueFd only_regular(UniqueFd fd, const Place& file, std::string& reason) {
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    reason = path_text(file.path()) + ": " + error_text(errno);
    return {};
  }
  if (!S_ISREG(st.st_mode)) {
    reason = no_regular_file(file.path(), st.st_mode);
    return {};
  }
  return fd;
}

// Why a lock file could not be opened after `errnum`, naming it (and its folder where the caller
// may not make files there).
std::string open_failure(const Place& file, int errnum) {
  if (errnum == ELOOP || errnum == ENXIO || errnum == EISDIR)
    if (const auto st = look(file); st && !S_ISREG(st->st_mode)) return no_regular_file(file.path(), st->st_mode);
  if (errnum != ENOENT)
    if (const auto why = folder_not_writable(file.folder, errnum)) return path_text(file.path()) + ": " + *why;
  return path_text(file.path()) + ": " + error_text(errnum);
}

// Opens a lock file in its held folder, a regular file only (anyone's); an exclusive lock makes
// a missing one (with new_lock_file_mode, whatever the umask). Nothing, with the reason naming
// the file, when it cannot be opened. A device is never opened: its status is looked at first.
UniqueFd open_lock_file(const Place& file, FileLock::Mode mode, std::string& reason) {
  // Another process may make the file between the two opens; a few rounds settle that.
  int err = EEXIST;
  for (int round = 0; round < 8; ++round) {
    if (const auto st = look(file); st && !S_ISREG(st->st_mode)) {
      reason = no_regular_file(file.path(), st->st_mode);
      return {};
    }
    UniqueFd fd = open_existing_lock_file(file, mode);
    if (fd) return only_regular(std::move(fd), file, reason);
    err = errno;
    if (err == EINTR) continue;
    if (err != ENOENT || mode == FileLock::Mode::Shared) break;
    fd = UniqueFd(::openat(file.folder.fd(), file.name.c_str(), O_RDWR | O_CREAT | O_EXCL | kLockFileFlags,
                           S_IRUSR | S_IWUSR));
    if (fd) {
      // Root's lock file in another user's folder is that user's, as every file root makes there.
      static_cast<void>(give_to_folder_owner(fd.get(), file.folder));
      ::fchmod(fd.get(), new_lock_file_mode(file.folder));
      return fd;
    }
    err = errno;
    if (err != EEXIST && err != EINTR) break;
  }
  reason = open_failure(file, err);
  return {};
}

}  // namespace

bool FileLock::acquire(const std::filesystem::path& file, Mode mode, std::optional<milliseconds> wait,
                       Failure& failure) {
  const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | (wait ? LOCK_NB : 0);
  const auto deadline = std::chrono::steady_clock::now() + wait.value_or(milliseconds{0});
  milliseconds pause{1};
  for (;;) {
    if (::flock(fd_, operation) == 0) return true;
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK) {
      failure.reason = path_text(file) + ": " + error_text(err);
      break;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      failure.busy = true;
      failure.reason = path_text(file) + std::string(": ein anderes Programm hält die Sperre"_cp);
      break;
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPause);
  }
  release();
  return false;
}

FileLock FileLock::take(const Place& file, Mode mode, std::optional<milliseconds> wait, Failure& failure) {
  failure = {};
  FileLock lock;
  lock.fd_ = open_lock_file(file, mode, failure.reason).release();
  if (lock.fd_ >= 0) lock.acquire(file.path(), mode, wait, failure);
  return lock;
}

FileLock FileLock::take(const std::filesystem::path& file, Mode mode, std::optional<milliseconds> wait,
                        Failure& failure) {
  failure = {};
  // The lock file's own name is never followed: a link in its place is refused.
  const auto place = find_place(file, LastLink::Keep, failure.reason);
  if (!place) return FileLock{};
  return take(*place, mode, wait, failure);
}

FileLock FileLock::lock(const Place& file, Mode mode, Failure& failure) {
  return take(file, mode, std::nullopt, failure);
}

FileLock FileLock::lock(const std::filesystem::path& file, Mode mode, Failure& failure) {
  return take(file, mode, std::nullopt, failure);
}

FileLock FileLock::lock(const Place& file, Mode mode, Failure& failure, milliseconds wait) {
  return take(file, mode, wait, failure);
}

FileLock FileLock::lock(const std::filesystem::path& file, Mode mode, Failure& failure, milliseconds wait) {
  return take(file, mode, wait, failure);
}

FileLock FileLock::try_lock(const Place& file, Mode mode, Failure& failure) {
  return take(file, mode, milliseconds{0}, failure);
}

FileLock FileLock::try_lock(const std::filesystem::path& file, Mode mode, Failure& failure) {
  return take(file, mode, milliseconds{0}, failure);
}

FileLock FileLock::lock_open_file(int fd, const std::filesystem::path& file, milliseconds wait, Failure& failure) {
  failure = {};
  FileLock lock;
  // A second descriptor of the same open file: the lock is the open file's, and this object lets
  // go of it without closing the caller's descriptor.
  lock.fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (lock.fd_ < 0) {
    failure.reason = path_text(file) + ": " + error_text(errno);
    return lock;
  }
  lock.acquire(file, Mode::Exclusive, wait, failure);
  return lock;
}

FileLock FileLock::lock_for_change(const Place& file, Failure& failure, milliseconds wait) {
  failure = {};
  // The file's own name as it stands: a device, a folder or a link in its place gets no lock file.
  if (const auto st = look(file); st && !S_ISREG(st->st_mode)) {
    failure.reason = no_regular_file(file.path(), st->st_mode);
    return FileLock{};
  }
  FileLock lock = FileLock::lock(lock_file_of(file), Mode::Exclusive, failure, wait);
  if (!lock) failure.reason = "Sperrfehler " + failure.reason;
  return lock;
}

FileLock FileLock::lock_for_change(const Place& file, std::string& error, milliseconds wait) {
  Failure failure;
  FileLock lock = lock_for_change(file, failure, wait);
  if (!lock) error = failure.reason;
  return lock;
}

Place lock_file_of(const Place& file) { return Place{file.folder, file.name + ".lock"}; }

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() { release(); }

void FileLock::release() noexcept {
  // Unlocking first lets go of a lock taken through a second descriptor of a file that stays
  // open elsewhere; for a lock file of its own, closing it would do.
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  fd_ = -1;
}

}  // namespace bx::platform
