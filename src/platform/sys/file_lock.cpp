#include "platform/sys/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"

namespace bx::platform {

FileLock FileLock::take(const std::filesystem::path& file, Mode mode, bool wait, Failure& failure) {
  failure = {};
  FileLock lock;
  // A shared lock needs only to read the file, so it also serves where another user (one who
  // ran the exclusive step) made it without write permission for others; it makes no file.
  const int flags = mode == Mode::Shared ? O_RDONLY | O_CLOEXEC : O_RDWR | O_CREAT | O_CLOEXEC;
  do {
    lock.fd_ = ::open(file.c_str(), flags, 0666);
  } while (lock.fd_ < 0 && errno == EINTR);
  if (lock.fd_ < 0) {
    failure.reason = path_text(file) + ": " + error_text(errno);
    return lock;
  }
  const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | (wait ? 0 : LOCK_NB);
  int result;
  do {
    result = ::flock(lock.fd_, operation);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int err = errno;
    failure.busy = err == EWOULDBLOCK;
    failure.reason = path_text(file) + ": " + error_text(err);
    lock.release();
  }
  return lock;
}

FileLock FileLock::lock(const std::filesystem::path& file, Mode mode, Failure& failure) {
  return take(file, mode, true, failure);
}

FileLock FileLock::try_lock(const std::filesystem::path& file, Mode mode, Failure& failure) {
  return take(file, mode, false, failure);
}

FileLock FileLock::lock_for_change(const std::filesystem::path& file, std::string& error) {
  Failure failure;
  FileLock lock = FileLock::lock(lock_file_of(file), Mode::Exclusive, failure);
  if (!lock) error = "Sperrfehler " + failure.reason;
  return lock;
}

std::filesystem::path lock_file_of(const std::filesystem::path& file) {
  std::filesystem::path lock = file;
  lock += ".lock";
  return lock;
}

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
  // Closing the file lets go of the lock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace bx::platform
