// The operations on held places (door.h): a regular file opened as what was held and judged,
// and the listing, renaming, removal and flushing of names in held folders.
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/sys/door.h"
#include "platform/sys/flush.h"
#include "platform/sys/door_parts.h"
#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;
using namespace door_parts;

namespace {

// Whether /proc/self/fd is the kernel's (procfs), whose links reach a held file itself, never a
// name: looked at once. Where it is not, or is not there, files are opened by name and compared.
bool proc_reaches_held_files() {
  static const bool procfs = [] {
    struct statfs st {};
    return ::statfs("/proc/self/fd", &st) == 0 && st.f_type == PROC_SUPER_MAGIC;
  }();
  return procfs;
}

}  // namespace

std::optional<struct stat> look(const Place& place) {
  struct stat st {};
  if (::fstatat(place.folder.fd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return st;
}

std::string no_regular_file(const std::filesystem::path& path, mode_t /*mode*/) {
  return path_text(path) + std::string(": keine gewöhnliche Datei"_cp);
}

std::string kind_text(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFREG:
      return std::string("eine gewöhnliche Datei"_cp);
    case S_IFDIR:
      return "ein Ordner";
    case S_IFLNK:
      return std::string("eine symbolische Verknüpfung"_cp);
    case S_IFIFO:
      return "eine Pipe";
    case S_IFSOCK:
      return "ein Socket";
    case S_IFCHR:
    case S_IFBLK:
      return std::string("eine Gerätedatei"_cp);
    default:
      return "etwas Unbekanntes";
  }
}

namespace {

// The flags of open_file's that it passes on; the rest it sets itself.
constexpr int kOpenFlags = O_ACCMODE | O_CREAT | O_EXCL | O_TRUNC | O_APPEND | O_NONBLOCK;

// Opens the file that `held` holds at `place` (status `st`) as open_file does, once it is judged:
// a regular file that the owner rule lets the walk step into. EAGAIN where something else came
// into its place since it was held.
UniqueFd open_judged(const Place& place, int held, const struct stat& st, int access, std::string& error,
                     struct stat* status) {
  if (!S_ISREG(st.st_mode)) {
    error = no_regular_file(place.path(), st.st_mode);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return {};
  }
  if (auto why = step_refusal(place, st.st_uid)) {
    error = std::move(*why);
    errno = EACCES;
    return {};
  }
  UniqueFd fd = reopen_held(held, st, place, access, status);
  if (!fd && errno != EAGAIN) {
    const int e = errno;
    error = path_text(place.path()) + ": " + error_text(e);
    errno = e;
  }
  return fd;
}

}  // namespace

UniqueFd open_file(const Place& place, int flags, std::string& error, mode_t mode, struct stat* status) {
  const int access = flags & kOpenFlags;
  const auto fail = [&](int e) {
    error = path_text(place.path()) + ": " + error_text(e);
    errno = e;
    return UniqueFd{};
  };
  const auto not_made = [&](int e) {
    if (auto why = folder_not_writable(place.folder, e); why && e != EEXIST) {
      error = path_text(place.path()) + ": " + *why;
      errno = e;
      return UniqueFd{};
    }
    return fail(e);
  };
  const int make = access | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  if (place.folder_only) {
    // A path that ends in "/" names a folder: no file stands or is made there.
    if (const auto st = look(place)) {
      error = no_regular_file(place.path(), st->st_mode);
      errno = EISDIR;
      return {};
    }
    return fail((access & O_CREAT) != 0 ? EISDIR : ENOENT);
  }
  const auto made = [&](UniqueFd fd) {
    if (status != nullptr && ::fstat(fd.get(), status) != 0) return fail(errno);
    return fd;
  };
  // A new file: made by this open, nothing else can stand there.
  if ((access & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
    UniqueFd fd(::openat(place.folder.fd(), place.name.c_str(), make, mode));
    return fd ? made(std::move(fd)) : not_made(errno);
  }
  // Held first, so that nothing but a regular file is ever opened for reading or writing.
  for (int round = 0; round < 8; ++round) {
    UniqueFd held(::openat(place.folder.fd(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!held) {
      const int e = errno;
      if (e != ENOENT || (access & O_CREAT) == 0) return fail(e);
      UniqueFd fd(::openat(place.folder.fd(), place.name.c_str(), make, mode));
      if (fd) return made(std::move(fd));
      if (errno == EEXIST) continue;
      return not_made(errno);
    }
    struct stat st {};
    if (::fstat(held.get(), &st) != 0) return fail(errno);
    UniqueFd fd = open_judged(place, held.get(), st, access, error, status);
    if (fd || errno != EAGAIN) return fd;
    // Something came into its place since it was held: that is judged anew.
  }
  return fail(EAGAIN);
}

UniqueFd open_file(const std::filesystem::path& path, int flags, std::string& error, mode_t mode,
                   struct stat* status) {
  // The end of the walk is held as it is found and opened from there; only a missing file, one
  // to be made anew, or one that changed since it was held, takes open_file's own rounds.
  HeldEnd end;
  WalkOptions options;
  options.end = &end;
  auto place = walk(path, LastLink::Follow, options, error);
  if (!place) return {};
  UniqueFd fd;
  bool judged = false;  // opened, or refused for good
  if (end.held && (flags & O_EXCL) == 0 && !place->folder_only) {
    fd = open_judged(*place, end.held.get(), end.status, flags & kOpenFlags, error, status);
    judged = fd || errno != EAGAIN;
  }
  if (!judged) fd = open_file(*place, flags, error, mode, status);
  if (!fd) {
    // Named as the caller gave it, not as the links led.
    const int e = errno;
    const std::string found = path_text(place->path());
    if (error.compare(0, found.size(), found) == 0) error = path_text(path) + error.substr(found.size());
    errno = e;
  }
  return fd;
}

bool status_of(int fd, struct stat& st) { return ::fstat(fd, &st) == 0; }

UniqueFd reopen_held(int held, const struct stat& judged, const Place& place, int flags, struct stat* status) {
  const int access = flags & (O_ACCMODE | O_TRUNC | O_APPEND | O_NONBLOCK);
  const int open_flags = (access & ~O_TRUNC) | O_NOCTTY | O_CLOEXEC;
  UniqueFd fd;
  struct stat now = judged;
  if (proc_reaches_held_files()) {
    // The kernel's link to the held file itself.
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", held);
    fd = UniqueFd(::open(proc, open_flags));
    if (!fd && errno != ENOENT) return {};
  }
  if (!fd) {
    // No /proc: the name, not followed and never waited on (a pipe that came in meanwhile), kept
    // only where it is the file held.
    fd = UniqueFd(::openat(place.folder.fd(), place.name.c_str(), open_flags | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) {
      // A link, a pipe without a reader or a folder came in, or the name went: not the file held.
      if (errno == ELOOP || errno == ENXIO || errno == EISDIR || errno == ENOENT) errno = EAGAIN;
      return {};
    }
    if (::fstat(fd.get(), &now) != 0) return {};
    if (!same_file(now, judged)) {
      errno = EAGAIN;
      return {};
    }
    if ((access & O_NONBLOCK) == 0 && ::fcntl(fd.get(), F_SETFL, access & O_APPEND) != 0) return {};
  }
  if ((access & O_TRUNC) != 0) {
    if (::ftruncate(fd.get(), 0) != 0) return {};
    now.st_size = 0;
  }
  if (status != nullptr) *status = now;
  return fd;
}

std::optional<std::vector<std::string>> list_folder(const Folder& folder) {
  const int fd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
  if (!dir) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return std::nullopt;
  }
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) return std::nullopt;
  return names;
}

std::optional<std::string> find_name_nocase(const Folder& folder, std::string_view name) {
  const std::string exact = fs_path(name).string();
  struct stat st {};
  if (::fstatat(folder.fd(), exact.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return exact;
  const auto names = list_folder(folder);
  if (!names) return std::nullopt;
  for (const std::string& listed : *names)
    if (cp1252_iequal(path_text(listed), name)) return listed;
  return std::nullopt;
}

bool rename_noreplace(const Place& from, const Place& to) {
  if (::renameat2(from.folder.fd(), from.name.c_str(), to.folder.fd(), to.name.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without RENAME_NOREPLACE: a hard link fails on a name in the way, and the old
  // name goes once the new one stands (files only).
  if (::linkat(from.folder.fd(), from.name.c_str(), to.folder.fd(), to.name.c_str(), 0) != 0) return false;
  return ::unlinkat(from.folder.fd(), from.name.c_str(), 0) == 0;
}

bool rename_replacing(const Place& from, const Place& to) {
  return ::renameat(from.folder.fd(), from.name.c_str(), to.folder.fd(), to.name.c_str()) == 0;
}

bool remove_file(const Place& place) { return ::unlinkat(place.folder.fd(), place.name.c_str(), 0) == 0; }

bool remove_folder(const Place& place) {
  return ::unlinkat(place.folder.fd(), place.name.c_str(), AT_REMOVEDIR) == 0;
}

void sync_folder(const Folder& folder) { static_cast<void>(flush_to_disk(folder)); }

void sync_folder(const std::filesystem::path& folder) {
  std::string error;
  if (const auto held = open_folder(folder, error)) sync_folder(*held);
}

std::filesystem::path folder_of(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace bx::platform
