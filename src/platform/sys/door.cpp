#include "platform/sys/door.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;

namespace {

// The most links a walk follows, as the system allows in a path (SYMLOOP_MAX on Linux).
constexpr int kMostLinks = 40;

// The largest buffer that a look-up in the user or group database is given.
constexpr std::size_t kMostEntry = std::size_t{1} << 20;

// How a folder of a path is opened: held, not read, and a link in its place not followed.
constexpr int kHold = O_PATH | O_NOFOLLOW | O_CLOEXEC;

// Fails a walk: error names `path` with the reason of `errnum`, and errno is set to it.
template <class T>
std::optional<T> failed(std::string& error, const std::filesystem::path& path, int errnum) {
  error = path_text(path) + ": " + error_text(errnum);
  errno = errnum;
  return std::nullopt;
}

// Why the link `link` (status `st`) in `folder` may not be followed; nothing when it may.
std::optional<std::string> link_refusal(const Folder& folder, const std::filesystem::path& link, const struct stat& st) {
  if (st.st_uid == ::geteuid() || !folder.writable_by_others() || folder.status().st_uid == st.st_uid)
    return std::nullopt;
  return path_text(link) + std::string(": fremde Verknüpfung ("_cp) + user_text(st.st_uid) +
         std::string(") in gemeinsamem Ordner"_cp);
}

// The text of the link held by `fd` (opened O_PATH|O_NOFOLLOW); false with errno.
bool read_held_link(int fd, std::string& target) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(fd, "", buffer.data(), buffer.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      target = std::move(buffer);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The components of a path, "." and empty ones dropped; ".." kept (it steps to the held
// folder's parent, which the walk opens relative to it).
std::deque<std::string> components(const std::string& path) {
  std::deque<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    std::string part = path.substr(at, end - at);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    at = end + 1;
  }
  return parts;
}

// Opens "/" or "." as the walk's start.
std::optional<Folder> start_folder(bool absolute, std::string& error) {
  const char* name = absolute ? "/" : ".";
  UniqueFd fd(::open(name, O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return failed<Folder>(error, name, errno);
  auto folder = Folder::hold(std::move(fd), absolute ? "/" : "");
  if (!folder) return failed<Folder>(error, name, errno);
  return folder;
}

// One walk over a path: holds the folder reached so far and the components still to go; a link
// followed puts its own components in front of them.
class Walk {
 public:
  // `given` names the path in messages where a component of it fails.
  Walk(Folder at, std::deque<std::string> rest, std::filesystem::path given)
      : at_(std::move(at)), rest_(std::move(rest)), given_(std::move(given)) {}

  // Walks until one component is left (the place's name), following links in the folders on the
  // way and, as `last` says, at the end. Missing folders are made with `make` when it is set.
  std::optional<Place> run(LastLink last, std::optional<mode_t> make, std::string& error) {
    for (;;) {
      if (rest_.empty()) {
        // The path named a folder ("/", ".", "a/.."): the place is the folder itself, in its parent.
        return step_back_to_name(error);
      }
      std::string name = rest_.front();
      rest_.pop_front();
      if (name == "..") {
        if (!enter(name, error)) return std::nullopt;
        continue;
      }
      struct stat st {};
      const bool exists = ::fstatat(at_.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      if (!exists && errno != ENOENT) return failed<Place>(error, given_, errno);
      if (exists && S_ISLNK(st.st_mode) && (!rest_.empty() || last == LastLink::Follow)) {
        if (!follow(name, st, error)) return std::nullopt;
        continue;
      }
      if (rest_.empty()) return Place{at_, std::move(name)};
      if (!exists) {
        if (!make) return failed<Place>(error, given_, ENOENT);
        if (::mkdirat(at_.fd(), name.c_str(), *make) != 0 && errno != EEXIST)
          return failed<Place>(error, given_, errno);
      } else if (!S_ISDIR(st.st_mode)) {
        // Where folders are made, what stands in the way of one is named itself.
        return failed<Place>(error, make ? at_.path_of(name) : given_, ENOTDIR);
      }
      if (!enter(name, error)) return std::nullopt;
    }
  }

 private:
  bool enter(const std::string& name, std::string& error) {
    const std::filesystem::path shown = name == ".." ? at_.path().parent_path() : at_.path_of(name);
    UniqueFd fd(::openat(at_.fd(), name.c_str(), kHold | O_DIRECTORY));
    if (!fd) {
      const int e = errno;
      // A link that came in since it was looked at: walked again, so that it is judged.
      struct stat st {};
      if (e == ENOTDIR && ::fstatat(at_.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        rest_.push_front(name);
        return true;
      }
      failed<Place>(error, given_, e == ELOOP ? ENOTDIR : e);
      return false;
    }
    auto folder = Folder::hold(std::move(fd), shown);
    if (!folder) {
      failed<Place>(error, given_, errno);
      return false;
    }
    at_ = std::move(*folder);
    return true;
  }

  bool follow(const std::string& name, const struct stat& st, std::string& error) {
    const std::filesystem::path link = at_.path_of(name);
    if (++links_ > kMostLinks) {
      failed<Place>(error, given_, ELOOP);
      return false;
    }
    if (auto refused = link_refusal(at_, link, st)) {
      error = std::move(*refused);
      errno = EACCES;
      return false;
    }
    // The link is read through a descriptor of its own, so the text is the judged link's.
    const UniqueFd held(::openat(at_.fd(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat now {};
    std::string target;
    if (!held || ::fstat(held.get(), &now) != 0 || !S_ISLNK(now.st_mode) || now.st_uid != st.st_uid ||
        !read_held_link(held.get(), target)) {
      failed<Place>(error, given_, held && !S_ISLNK(now.st_mode) ? EAGAIN : errno);
      return false;
    }
    if (target.empty()) {
      failed<Place>(error, given_, ENOENT);
      return false;
    }
    std::deque<std::string> parts = components(target);
    rest_.insert(rest_.begin(), parts.begin(), parts.end());
    if (target.front() == '/') {
      auto root = start_folder(true, error);
      if (!root) return false;
      at_ = std::move(*root);
    }
    return true;
  }

  // The walk ended on a folder: its place is its name in its parent.
  std::optional<Place> step_back_to_name(std::string& error) {
    if (at_.path() == "/" || at_.path().empty()) {
      // The root or the working folder: held as "." in itself.
      return Place{at_, "."};
    }
    const std::string name = at_.path().filename().string();
    UniqueFd parent(::openat(at_.fd(), "..", kHold | O_DIRECTORY));
    auto folder = parent ? Folder::hold(std::move(parent), at_.path().parent_path()) : std::nullopt;
    if (!folder) return failed<Place>(error, given_, errno);
    return Place{std::move(*folder), name};
  }

  Folder at_;
  std::deque<std::string> rest_;
  std::filesystem::path given_;
  int links_ = 0;
};

std::optional<Place> walk(const std::filesystem::path& path, LastLink last, std::optional<mode_t> make,
                          std::string& error) {
  const std::string text = path.string();
  if (text.empty()) return failed<Place>(error, path, ENOENT);
  auto start = start_folder(text.front() == '/', error);
  if (!start) return std::nullopt;
  return Walk(std::move(*start), components(text), path).run(last, make, error);
}

// Opens the folder at a place: a link there is judged and followed, anything but a folder is
// refused.
std::optional<Folder> enter_place(const Place& place, std::string& error) {
  if (place.name == ".") return place.folder;
  UniqueFd fd(::openat(place.folder.fd(), place.name.c_str(), kHold | O_DIRECTORY));
  if (!fd) {
    const int e = errno;
    struct stat st {};
    if (::fstatat(place.folder.fd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode)) {
      error = S_ISLNK(st.st_mode) ? path_text(place.path()) + ": " + error_text(ELOOP)
                                  : path_text(place.path()) + ": " + error_text(ENOTDIR);
      errno = ENOTDIR;
      return std::nullopt;
    }
    return failed<Folder>(error, place.path(), e);
  }
  auto folder = Folder::hold(std::move(fd), place.path());
  if (!folder) return failed<Folder>(error, place.path(), errno);
  return folder;
}

// Looks `id` up with a reentrant database call (getpwuid_r, getgrgid_r), growing the buffer as
// the call asks; the entry, or null where there is none.
template <class Entry, class Id>
Entry* look_up(int (*call)(Id, Entry*, char*, std::size_t, Entry**), Id id, Entry& entry, std::vector<char>& buffer) {
  buffer.resize(1024);
  for (;;) {
    Entry* found = nullptr;
    const int r = call(id, &entry, buffer.data(), buffer.size(), &found);
    if (r == ERANGE && buffer.size() < kMostEntry) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    return r == 0 ? found : nullptr;
  }
}

// Whether the group `gid` holds no one but `uid`: no named member but the user, and it is the
// user's primary group named like the user (the private group that useradd makes).
bool private_group(gid_t gid, uid_t uid) {
  std::vector<char> group_buffer;
  std::vector<char> user_buffer;
  group group_entry{};
  passwd user{};
  const group* found = look_up(::getgrgid_r, gid, group_entry, group_buffer);
  if (found == nullptr || look_up(::getpwuid_r, uid, user, user_buffer) == nullptr) return false;
  // Any named member other than the user makes the group shared.
  for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member)
    if (std::string_view(*member) != user.pw_name) return false;
  // Other users whose primary group it is cannot be listed cheaply; a group named like the user
  // and the user's primary group is the private group that useradd makes.
  return user.pw_gid == gid && std::string_view(found->gr_name) == user.pw_name;
}

std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

std::filesystem::path Folder::path_of(std::string_view name) const {
  if (name == ".") return path().empty() ? std::filesystem::path(".") : path();
  return path().empty() ? std::filesystem::path(name) : path() / std::filesystem::path(name);
}

std::optional<Folder> Folder::hold(UniqueFd fd, std::filesystem::path path) {
  if (!fd) return std::nullopt;
  auto held = std::make_shared<Held>();
  if (::fstat(fd.get(), &held->status) != 0) return std::nullopt;
  if (!S_ISDIR(held->status.st_mode)) {
    errno = ENOTDIR;
    return std::nullopt;
  }
  held->fd = std::move(fd);
  held->path = std::move(path);
  return Folder(std::move(held));
}

std::optional<Place> find_place(const std::filesystem::path& path, LastLink last, std::string& error) {
  return walk(path, last, std::nullopt, error);
}

std::optional<Place> find_place(const Folder& folder, std::string_view name, LastLink last, std::string& error) {
  return Walk(folder, components(std::string(name)), folder.path_of(name)).run(last, std::nullopt, error);
}

std::optional<Folder> open_folder(const std::filesystem::path& path, std::string& error) {
  auto place = walk(path, LastLink::Follow, std::nullopt, error);
  if (!place) return std::nullopt;
  return enter_place(*place, error);
}

std::optional<Folder> open_folder_at(const Folder& folder, std::string_view name, std::string& error) {
  auto place = find_place(folder, name, LastLink::Follow, error);
  if (!place) return std::nullopt;
  return enter_place(*place, error);
}

std::optional<Folder> make_folders(const std::filesystem::path& path, mode_t mode, std::string& error) {
  auto place = walk(path, LastLink::Follow, mode, error);
  if (!place) return std::nullopt;
  if (place->name != "." && ::mkdirat(place->folder.fd(), place->name.c_str(), mode) != 0 && errno != EEXIST)
    return failed<Folder>(error, place->path(), errno);
  return enter_place(*place, error);
}

std::optional<Folder> make_folder_at(const Folder& folder, std::string_view name, mode_t mode, std::string& error) {
  auto place = find_place(folder, name, LastLink::Follow, error);
  if (!place) return std::nullopt;
  if (place->name != "." && ::mkdirat(place->folder.fd(), place->name.c_str(), mode) != 0 && errno != EEXIST)
    return failed<Folder>(error, place->path(), errno);
  return enter_place(*place, error);
}

std::optional<std::string> not_own_folder(const Folder& folder) {
  const struct stat& st = folder.status();
  const uid_t caller = ::geteuid();
  const bool others_write = (st.st_mode & S_IWOTH) != 0;
  const bool group_writes = (st.st_mode & S_IWGRP) != 0 && !private_group(st.st_gid, caller);
  if (st.st_uid == caller && !others_write && !group_writes) return std::nullopt;
  const std::string why = st.st_uid != caller ? std::string()
                                               : std::string(", aber auch andere dürfen in ihn schreiben"_cp);
  return std::string("Der Ordner "_cp) + path_text(folder.path()) + std::string(" gehört "_cp) + user_text(st.st_uid) +
         why + " (Rechte " + mode_text(st.st_mode) +
         std::string("); das Programm legt seine Daten nur in einen Ordner, der dem Benutzer gehört und in den "
                     "kein anderer schreiben darf. Abhilfe: den Ordner entfernen oder mit chown/chmod dem "
                     "Benutzer allein geben."_cp);
}

std::optional<Folder> own_folder(const std::filesystem::path& path, std::string& error) {
  auto folder = make_folders(path, 0755, error);
  if (!folder) return std::nullopt;
  if (auto why = not_own_folder(*folder)) {
    error = std::move(*why);
    errno = EACCES;
    return std::nullopt;
  }
  return folder;
}

bool made_by_caller_or_owner(const struct stat& st, const Folder& folder) {
  return st.st_uid == ::geteuid() || st.st_uid == folder.status().st_uid;
}

std::optional<std::string> not_own_file(const std::filesystem::path& path, const struct stat& st, const Folder& folder) {
  if (made_by_caller_or_owner(st, folder)) return std::nullopt;
  return path_text(path) + std::string(" gehört "_cp) + user_text(st.st_uid) + ", weder " + user_text(::geteuid()) +
         std::string(" noch dem Eigentümer des Ordners"_cp);
}

namespace {

// The user that a file the caller makes in `folder` goes to: the folder's owner where the caller is
// root and the owner another user; nothing where the file stays the caller's.
std::optional<uid_t> owner_for_new(const Folder& folder) {
  const uid_t owner = folder.status().st_uid;
  if (::geteuid() != 0 || owner == 0) return std::nullopt;
  return owner;
}

}  // namespace

bool give_to_folder_owner(int fd, const Folder& folder) {
  const auto owner = owner_for_new(folder);
  return !owner || ::fchownat(fd, "", *owner, static_cast<gid_t>(-1), AT_EMPTY_PATH) == 0;
}

bool give_to_folder_owner(const Place& place) {
  const auto owner = owner_for_new(place.folder);
  return !owner ||
         ::fchownat(place.folder.fd(), place.name.c_str(), *owner, static_cast<gid_t>(-1), AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<struct stat> look(const Place& place) {
  struct stat st {};
  if (::fstatat(place.folder.fd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return st;
}

std::string no_regular_file(const std::filesystem::path& path, mode_t /*mode*/) {
  return path_text(path) + std::string(": keine gewöhnliche Datei"_cp);
}

UniqueFd open_file(const Place& place, int flags, std::string& error, mode_t mode) {
  const int access = flags & (O_ACCMODE | O_CREAT | O_EXCL | O_TRUNC | O_APPEND);
  const std::filesystem::path shown = place.path();
  const auto fail = [&](int e) {
    error = path_text(shown) + ": " + error_text(e);
    errno = e;
    return UniqueFd{};
  };
  // A new file: made by this open, nothing else can stand there.
  if ((access & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
    UniqueFd fd(::openat(place.folder.fd(), place.name.c_str(), access | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
    if (!fd) {
      const int e = errno;
      if (auto why = folder_not_writable(place.folder, e); why && e != EEXIST) {
        error = path_text(shown) + ": " + *why;
        errno = e;
        return {};
      }
      return fail(e);
    }
    return fd;
  }
  // Held first, so that nothing but a regular file is ever opened for reading or writing.
  for (int round = 0; round < 8; ++round) {
    UniqueFd held(::openat(place.folder.fd(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!held) {
      const int e = errno;
      if (e != ENOENT || (access & O_CREAT) == 0) return fail(e);
      UniqueFd made(::openat(place.folder.fd(), place.name.c_str(),
                             access | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
      if (made) return made;
      if (errno == EEXIST) continue;
      const int made_error = errno;
      if (auto why = folder_not_writable(place.folder, made_error)) {
        error = path_text(shown) + ": " + *why;
        errno = made_error;
        return {};
      }
      return fail(made_error);
    }
    struct stat st {};
    if (::fstat(held.get(), &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) {
      error = no_regular_file(shown, st.st_mode);
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return {};
    }
    // Reopened through the held descriptor: the very file that was judged.
    const std::string proc = "/proc/self/fd/" + std::to_string(held.get());
    UniqueFd fd(::open(proc.c_str(), (access & ~(O_CREAT | O_EXCL)) | O_NOCTTY | O_CLOEXEC));
    if (!fd) return fail(errno);
    return fd;
  }
  return fail(EEXIST);
}

UniqueFd open_file(const std::filesystem::path& path, int flags, std::string& error, mode_t mode) {
  auto place = find_place(path, LastLink::Follow, error);
  if (!place) return {};
  UniqueFd fd = open_file(*place, flags, error, mode);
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

bool remove_tree(const Place& place) {
  const auto st = look(place);
  if (!st) return errno == ENOENT;
  if (!S_ISDIR(st->st_mode)) return remove_file(place);
  std::string error;
  UniqueFd fd(::openat(place.folder.fd(), place.name.c_str(), kHold | O_DIRECTORY));
  auto folder = fd ? Folder::hold(std::move(fd), place.path()) : std::nullopt;
  if (!folder) return false;
  const auto names = list_folder(*folder);
  if (!names) return false;
  for (const std::string& name : *names)
    if (!remove_tree(Place{*folder, name})) return false;
  return remove_folder(place);
}

void sync_folder(const Folder& folder) {
  const UniqueFd fd(::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) static_cast<void>(::fsync(fd.get()));
}

void sync_folder(const std::filesystem::path& folder) {
  std::string error;
  if (const auto held = open_folder(folder, error)) sync_folder(*held);
}

std::filesystem::path folder_of(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

std::string user_text(uid_t uid) {
  std::vector<char> buffer;
  passwd entry{};
  const passwd* found = look_up(::getpwuid_r, uid, entry, buffer);
  if (found != nullptr && found->pw_name != nullptr)
    return std::string("Benutzer „"_cp) + utf8_to_cp1252(found->pw_name) + std::string("“"_cp);
  return "Benutzer Nr. " + std::to_string(uid);
}

std::optional<std::string> folder_not_writable(const Folder& folder, int errnum) {
  if (errnum != EACCES && errnum != EPERM && errnum != EROFS) return std::nullopt;
  if (::faccessat(folder.fd(), ".", W_OK | X_OK, AT_EACCESS) == 0) return std::nullopt;
  return "der Ordner " + path_text(folder.path()) + " ist nicht beschreibbar (" + error_text(errnum) + ")";
}

}  // namespace bx::platform
