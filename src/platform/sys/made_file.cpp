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

std::optional<Folder> shared_folder_at(const Folder& folder, std::string_view name, std::string& error) {
  const std::string made(name);
  const auto fail = [&](int e) {
    error = path_text(folder.path_of(name)) + ": " + error_text(e);
    errno = e;
    return std::nullopt;
  };
  if (::mkdirat(folder.fd(), made.c_str(), 0700) != 0) {
    if (errno != EEXIST) return fail(errno);
    return open_folder_at(folder, name, error);
  }
  // Set on the folder just made (the caller's: one that took its place meanwhile stays as it is),
  // held without following a link; the umask takes no part.
  const struct stat& there = folder.status();
  const mode_t mode = (there.st_mode & S_ISGID) != 0 && (there.st_mode & S_IWGRP) != 0 ? 03775 : 01777;
  const UniqueFd fd(::openat(folder.fd(), made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0) return fail(errno);
  if (st.st_uid == ::geteuid() && ::fchmod(fd.get(), mode) != 0) return fail(errno);
  return open_folder_at(folder, name, error);
}

}  // namespace bx::platform
