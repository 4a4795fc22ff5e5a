#include "platform/sys/made_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/sys/access_lists.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;

namespace {

// Why the existing file `st` at `place` is not written in place: it has another name as well (a
// hard link, which may be another file of the caller's that a member linked there), or it belongs
// to another user than the caller and than the one that a file the caller makes there would go to
// (give_to_folder_owner). Nothing where it may be written.
std::optional<std::string> not_written_in_place(const Place& place, const struct stat& st) {
  const std::string shown = path_text(place.path());
  if (st.st_nlink > 1)
    return shown + std::string(": die Datei hat weitere Namen (harte Verknüpfungen, "_cp) + std::to_string(st.st_nlink) +
           std::string(" Namen) und wird daher nicht beschrieben. Abhilfe: diesen Namen entfernen; die Datei bleibt "
                       "unter ihren anderen Namen erhalten"_cp);
  const uid_t caller = ::geteuid();
  if (st.st_uid == caller || (caller == 0 && st.st_uid == place.folder.status().st_uid)) return std::nullopt;
  return shown + std::string(": die Datei gehört "_cp) + user_text(st.st_uid) + ", nicht " + user_text(caller) +
         std::string(", und wird daher nicht beschrieben. Abhilfe: sie entfernen oder umbenennen"_cp);
}

}  // namespace

UniqueFd open_or_make(const Place& place, int flags, std::string& error, mode_t mode) {
  // An existing file is cut only once it is shown to be one that may be written in place.
  const int open = flags & ~(O_CREAT | O_EXCL | O_TRUNC);
  // Another process may make or remove the file between the two opens; a few rounds settle that.
  for (int round = 0; round < 8; ++round) {
    struct stat st {};
    if (UniqueFd fd = open_file(place, open, error, 0666, &st)) {
      if (auto why = not_written_in_place(place, st)) {
        error = std::move(*why);
        errno = EPERM;
        return {};
      }
      if ((flags & O_TRUNC) != 0 && ::ftruncate(fd.get(), 0) != 0) {
        const int e = errno;
        error = path_text(place.path()) + ": " + error_text(e);
        errno = e;
        return {};
      }
      return fd;
    }
    if (errno != ENOENT) return {};
    UniqueFd fd = open_file(place, open | O_CREAT | O_EXCL, error, mode);
    if (fd) {
      // Its mode alone says who may use it: what the folder's default access list gave it goes,
      // and the mode, which that list made without the umask, is set as the umask gives it.
      bool dropped = false;
      if (drop_access_lists(fd.get(), false, &dropped) && (!dropped || ::fchmod(fd.get(), new_file_mode(mode)) == 0) &&
          give_to_folder_owner(fd.get(), place.folder))
        return fd;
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
    if (!drop_access_lists(result.fd.get(), true) || ::fchmod(result.fd.get(), mode) != 0) return std::nullopt;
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
