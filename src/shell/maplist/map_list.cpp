#include "shell/maplist/map_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/sys/error_text.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/fs_path.h"

namespace bx::shell {

namespace {

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace

std::string map_list_record(std::string_view series, std::string_view number, std::string_view name,
                            std::string_view source) {
  return padded(series, 9) + padded(number, 9) + padded(name, 38) + "[" + std::string(source) + "]\r\n";
}

bool MapListFile::open_file() {
  const auto target = platform::write_target(platform::fs_path(path_), error_);
  return target && open_target(*target);
}

bool MapListFile::open_target(const platform::WriteTarget& target) {
  BESTELLSCHLIESSEN();
  // The name was resolved already: a link that took its place since is not followed.
  fd_ = ::open(target.file().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) error_ = platform::error_text(errno);
  return fd_ >= 0;
}

bool MapListFile::BESTELLOEFFNEN() { return open_file(); }

void MapListFile::BESTELLSCHLIESSEN() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

bool MapListFile::still_named(const platform::WriteTarget& target) const {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(fd_, &open_file) == 0 && ::lstat(target.file().c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

bool MapListFile::append(std::string_view record) {
  if (fd_ < 0) {
    error_ = "die Datei ist nicht offen";
    return false;
  }
  const std::filesystem::path file = platform::fs_path(path_);
  // The name is resolved once for the lock and the file that takes the line.
  const auto target = platform::write_target(file, error_);
  if (!target) return false;
  platform::FileLock::Failure failure;
  // Where no lock file can be made, the lock on the list itself below is the only one.
  const auto beside = platform::FileLock::lock_for_change(*target, failure, lock_wait_);
  if (!beside && failure.busy) {
    error_ = failure.reason;
    return false;
  }
  if (!still_named(*target) && !open_target(*target)) return false;
  struct stat st {};
  const auto size_now = [&] {
    if (::fstat(fd_, &st) == 0) return true;
    error_ = platform::error_text(errno);
    return false;
  };
  if (!size_now()) return false;
  // A list that is no regular file (a device) has nothing to lock or cut.
  std::optional<platform::FileLock> own;
  if (S_ISREG(st.st_mode)) {
    own.emplace(platform::FileLock::lock_open_file(fd_, file, lock_wait_, failure));
    if (!*own) {
      error_ = "Sperrfehler " + failure.reason;
      return false;
    }
    if (!size_now()) return false;
  }
  const off_t before = st.st_size;
  std::size_t written = 0;
  while (written < record.size()) {
    const ssize_t n = ::write(fd_, record.data() + written, record.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? platform::error_text(errno) : platform::error_text(EIO);
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (written == record.size()) return true;
  // Every writer holds the lock on the list, so the bytes after `before` are this record's alone.
  if (own && ::ftruncate(fd_, before) != 0) error_ += "; " + platform::error_text(errno);
  return false;
}

bool MapListFile::remove() {
  // The file at the end of a symbolic link is deleted; the link stays for the next list.
  const auto target = platform::write_target(platform::fs_path(path_), error_);
  if (!target) return false;
  const auto lock = platform::FileLock::lock_for_change(*target, error_, lock_wait_);
  if (!lock) return false;
  BESTELLSCHLIESSEN();
  if (::unlink(target->file().c_str()) != 0 && errno != ENOENT) {
    error_ = platform::error_text(errno);
    return false;
  }
  return true;
}

}  // namespace bx::shell
