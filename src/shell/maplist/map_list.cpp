#include "shell/maplist/map_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/sys/door.h"
#include "platform/sys/error_text.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/fs_path.h"
#include "platform/sys/made_file.h"
#include "platform/text/cp1252.h"

namespace bx::shell {

using namespace platform::literals;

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

namespace {

// A door message without the list's own path in front, which the caller's message names already.
std::string without_path(std::string error, const platform::Place& place) {
  const std::string shown = platform::path_text(place.path()) + ": ";
  if (error.compare(0, shown.size(), shown) == 0) error.erase(0, shown.size());
  return error;
}

}  // namespace

std::optional<platform::Place> MapListFile::find() {
  const std::filesystem::path file = platform::fs_path(path_);
  auto place = platform::find_place(file, platform::LastLink::Follow, error_);
  const std::string shown = platform::path_text(file) + ": ";
  if (!place && error_.compare(0, shown.size(), shown) == 0) error_.erase(0, shown.size());
  return place;
}

bool MapListFile::open_file() {
  const auto place = find();
  return place && open_at(*place);
}

bool MapListFile::open_at(const platform::Place& place) {
  BESTELLSCHLIESSEN();
  // Only a regular file is opened: a pipe or device in its place is refused at once. A new list
  // goes to its folder's owner (root's list in a user's folder is the user's, and opens again).
  fd_ = platform::open_or_make(place, O_WRONLY | O_APPEND, error_, 0644);
  if (!fd_) error_ = without_path(error_, place);
  return static_cast<bool>(fd_);
}

bool MapListFile::BESTELLOEFFNEN() { return open_file(); }

void MapListFile::BESTELLSCHLIESSEN() { fd_.reset(); }

bool MapListFile::still_named(const platform::Place& place) const {
  struct stat open_file {};
  const auto named = platform::look(place);
  return ::fstat(fd_.get(), &open_file) == 0 && named && platform::same_file(open_file, *named);
}

bool MapListFile::append(std::string_view record) {
  if (!fd_) {
    error_ = "die Datei ist nicht offen";
    return false;
  }
  const std::filesystem::path file = platform::fs_path(path_);
  // The place is found once for the lock and the file that takes the line.
  const auto place = find();
  if (!place) return false;
  platform::FileLock::Failure failure;
  const auto beside = platform::FileLock::lock_for_change(*place, failure, lock_wait_);
  if (!beside && failure.busy) {
    error_ = failure.reason;
    return false;
  }
  const std::string without_lock_file = failure.reason;
  if (!still_named(*place) && !open_at(*place)) return false;
  struct stat st {};
  const auto size_now = [&] {
    if (::fstat(fd_.get(), &st) == 0) return true;
    error_ = platform::error_text(errno);
    return false;
  };
  if (!size_now()) return false;
  // The list itself is locked too where no one may read it who may not write it (a reader's
  // shared lock would hold the writers off): that excludes a writer who cannot use the lock file.
  std::optional<platform::FileLock> own;
  if (platform::only_writers_read(fd_.get())) {
    own.emplace(platform::FileLock::lock_open_file(fd_.get(), file, lock_wait_, failure));
    if (!*own) {
      error_ = "Sperrfehler " + failure.reason;
      return false;
    }
  } else if (!beside) {
    error_ = without_lock_file + std::string("; die Liste selbst dürfen auch Benutzer lesen, die sie nicht "
                                             "schreiben dürfen, und sie wird daher nicht gesperrt"_cp);
    return false;
  }
  if (!size_now()) return false;
  const off_t before = st.st_size;
  std::size_t written = 0;
  while (written < record.size()) {
    const ssize_t n = ::write(fd_.get(), record.data() + written, record.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? platform::error_text(errno) : platform::error_text(EIO);
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (written == record.size()) return true;
  // Every writer holds the lock on the list, so the bytes after `before` are this record's alone.
  if (::ftruncate(fd_.get(), before) != 0) error_ += "; " + platform::error_text(errno);
  return false;
}

bool MapListFile::remove() {
  // The file at the end of a symbolic link is deleted; the link stays for the next list.
  const auto place = find();
  if (!place) return false;
  const auto lock = platform::FileLock::lock_for_change(*place, error_, lock_wait_);
  if (!lock) return false;
  BESTELLSCHLIESSEN();
  const auto st = platform::look(*place);
  if (st && !S_ISREG(st->st_mode)) {
    error_ = without_path(platform::no_regular_file(place->path(), st->st_mode), *place);
    return false;
  }
  if (st && !platform::remove_file(*place) && errno != ENOENT) {
    error_ = platform::error_text(errno);
    return false;
  }
  return true;
}

}  // namespace bx::shell
