#include "platform/sys/made_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"

namespace bx::platform {

UniqueFd open_or_make(const Place& place, int flags, std::string& error, mode_t mode) {
  const int open = flags & ~(O_CREAT | O_EXCL);
  // Another process may make or remove the file between the two opens; a few rounds settle that.
  for (int round = 0; round < 8; ++round) {
    if (UniqueFd fd = open_file(place, open, error)) return fd;
    if (errno != ENOENT) return {};
    UniqueFd fd = open_file(place, open | O_CREAT | O_EXCL, error, mode);
    if (fd) {
      if (give_to_folder_owner(fd.get(), place.folder)) return fd;
      const int e = errno;
      error = path_text(place.path()) + ": " + error_text(e);
      errno = e;
      return {};
    }
    if (errno != EEXIST) return {};
  }
  error = path_text(place.path()) + ": " + error_text(EAGAIN);
  errno = EAGAIN;
  return {};
}

std::optional<MadeFolder> make_folder_with_mode(const Folder& folder, std::string_view name, mode_t mode) {
  const std::string made(name);
  if (::mkdirat(folder.fd(), made.c_str(), 0700) != 0) return std::nullopt;
  MadeFolder result{UniqueFd(::openat(folder.fd(), made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)), {}};
  if (!result.fd || ::fstat(result.fd.get(), &result.status) != 0) return std::nullopt;
  if (result.status.st_uid == ::geteuid()) {
    if (::fchmod(result.fd.get(), mode) != 0) return std::nullopt;
    result.status.st_mode = (result.status.st_mode & ~static_cast<mode_t>(07777)) | mode;
  }
  return result;
}

std::optional<Folder> shared_folder_at(const Folder& folder, std::string_view name, std::string& error) {
  const struct stat& there = folder.status();
  const mode_t mode = (there.st_mode & S_ISGID) != 0 && (there.st_mode & S_IWGRP) != 0 ? 03775 : 01777;
  // One that took its place meanwhile stays as it is; the door judges it as every folder.
  if (!make_folder_with_mode(folder, name, mode) && errno != EEXIST) {
    const int e = errno;
    error = path_text(folder.path_of(name)) + ": " + error_text(e);
    errno = e;
    return std::nullopt;
  }
  return open_folder_at(folder, name, error);
}

}  // namespace bx::platform
