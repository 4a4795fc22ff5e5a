#include "platform/sys/door.h"

#include <dirent.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>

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

// Whether a walk of `caller`'s may step from something of `from`'s into something of `into`'s:
// from root's or the caller's anywhere, else only into the same owner's (chase()'s
// unsafe_transition, the caller's own steps free as well).
bool safe_step(uid_t from, uid_t into, uid_t caller) { return from == 0 || from == caller || from == into; }

std::string unsafe_step_text(const std::filesystem::path& into_path, uid_t into, uid_t from, bool from_link) {
  return path_text(into_path) + std::string(": gehört "_cp) + user_text(into) + ", erreicht über " +
         (from_link ? "eine Verknüpfung von " : "einen Ordner von ") + user_text(from);
}

// Why the link with status `st` in `folder` may not be followed by `caller`; nothing when it may.
bool link_refused(const Folder& folder, const struct stat& st, uid_t caller) {
  return st.st_uid != caller && folder.writable_by_others() && folder.status().st_uid != st.st_uid;
}

std::string link_refusal_text(const std::filesystem::path& link, uid_t owner) {
  return path_text(link) + std::string(": fremde Verknüpfung ("_cp) + user_text(owner) +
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
std::deque<std::string> components(std::string_view path) {
  std::deque<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view part = path.substr(at, end - at);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    at = end + 1;
  }
  return parts;
}

// Whether a path names a folder by its form: it ends in "/" (the root alone aside).
bool ends_in_slash(std::string_view path) { return path.size() > 1 && path.back() == '/'; }

// Opens "/" or "." as the walk's start.
std::optional<Folder> start_folder(bool absolute, std::string& error) {
  const char* name = absolute ? "/" : ".";
  UniqueFd fd(::open(name, O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return failed<Folder>(error, name, errno);
  auto folder = Folder::hold(std::move(fd), absolute ? "/" : "");
  if (!folder) return failed<Folder>(error, name, errno);
  return folder;
}

std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Whether users other than the owner of a folder of status `st` may write it, for `caller`: the
// others, or a group that is not the caller's private group.
bool others_may_write(const struct stat& st, uid_t caller);

// Why a folder on the way to a folder of the user's own may not lead there (StrictModes): it
// belongs to another user than root and the caller, or others may write it without the sticky
// bit; nothing when it may.
std::optional<std::string> not_on_own_way(const Folder& folder, uid_t caller, const std::filesystem::path& target) {
  const struct stat& st = folder.status();
  const bool owner_may = st.st_uid == 0 || st.st_uid == caller;
  if (owner_may && ((st.st_mode & S_ISVTX) != 0 || !others_may_write(st, caller))) return std::nullopt;
  return std::string("Der Ordner "_cp) + path_text(folder.path()) + " auf dem Weg zu " + path_text(target) +
         std::string(" gehört "_cp) + user_text(st.st_uid) + " (Rechte " + mode_text(st.st_mode) +
         std::string("); das Programm legt seine Daten nur in einen Ordner, zu dem nur Ordner von root oder dem "
                     "Benutzer führen, in die kein anderer schreiben darf (außer mit Sticky-Bit, wie /tmp). "
                     "Abhilfe: einen anderen Ordner wählen (XDG_DATA_HOME) oder diesen mit chown/chmod root "
                     "oder dem Benutzer allein geben."_cp);
}

std::string not_own_link_text(const std::filesystem::path& link, uid_t owner, const std::filesystem::path& target) {
  return std::string("Die Verknüpfung "_cp) + path_text(link) + " auf dem Weg zu " + path_text(target) +
         std::string(" gehört "_cp) + user_text(owner) +
         std::string("; das Programm folgt auf dem Weg zu seinem Ordner nur Verknüpfungen von root oder dem "
                     "Benutzer."_cp);
}

// One walk over a path: holds the folder reached so far and the components still to go; a link
// followed puts its own components in front of them. Every step is judged (door.h): the owner
// rule on every step, the link rule on every link, and in a strict walk (to a folder of the
// user's own) the StrictModes rule on every folder and link on the way.
class Walk {
 public:
  // `given` names the path in messages where a component of it fails; `trailing` says that it
  // ended in "/".
  Walk(Folder at, std::deque<std::string> rest, std::filesystem::path given, bool trailing, bool strict)
      : at_(std::move(at)),
        rest_(std::move(rest)),
        given_(std::move(given)),
        caller_(::geteuid()),
        from_(at_.status().st_uid),
        trailing_(trailing),
        strict_(strict) {}

  // Walks until one component is left (the place's name), following links in the folders on the
  // way and, as `last` says, at the end. Missing folders are made with `make` when it is set.
  std::optional<Place> run(LastLink last, std::optional<mode_t> make, std::string& error) {
    if (strict_ && !on_own_way(at_, error)) return std::nullopt;
    for (;;) {
      if (rest_.empty()) {
        // The path named a folder ("/", ".", "a/.."): the place is the folder itself, in its parent.
        return step_back_to_name(error);
      }
      std::string name = std::move(rest_.front());
      rest_.pop_front();
      if (name == "..") {
        if (!enter(name, error)) return std::nullopt;
        continue;
      }
      const bool at_end = rest_.empty();
      struct stat st {};
      const bool exists = ::fstatat(at_.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      if (!exists && errno != ENOENT) return failed<Place>(error, given_, errno);
      // A link at the end is followed as asked, and always where the path ends in "/".
      if (exists && S_ISLNK(st.st_mode) && (!at_end || last == LastLink::Follow || trailing_)) {
        if (!follow(name, st, error)) return std::nullopt;
        continue;
      }
      if (at_end) {
        if (trailing_ && exists && !S_ISDIR(st.st_mode)) return failed<Place>(error, given_, ENOTDIR);
        return Place{at_, std::move(name), from_, from_link_, trailing_};
      }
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

  // Whether the walk stopped at one of its rules (errno EACCES), rather than at what the system
  // answered.
  bool refused() const { return refused_; }
  // How many links the walk followed.
  int links_followed() const { return links_; }

 private:
  bool refuse(std::string why, std::string& error) {
    error = std::move(why);
    errno = EACCES;
    refused_ = true;
    return false;
  }

  bool on_own_way(const Folder& folder, std::string& error) {
    if (auto why = not_on_own_way(folder, caller_, given_)) return refuse(std::move(*why), error);
    return true;
  }

  bool enter(const std::string& name, std::string& error) {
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
    auto folder = Folder::hold_at(std::move(fd), at_, name);
    if (!folder) {
      failed<Place>(error, given_, errno);
      return false;
    }
    const uid_t owner = folder->status().st_uid;
    if (!safe_step(from_, owner, caller_))
      return refuse(unsafe_step_text(folder->path(), owner, from_, from_link_), error);
    if (strict_ && !on_own_way(*folder, error)) return false;
    at_ = std::move(*folder);
    from_ = owner;
    from_link_ = false;
    return true;
  }

  bool follow(const std::string& name, const struct stat& st, std::string& error) {
    if (++links_ > kMostLinks) {
      failed<Place>(error, given_, ELOOP);
      return false;
    }
    if (!safe_step(from_, st.st_uid, caller_))
      return refuse(unsafe_step_text(at_.path_of(name), st.st_uid, from_, from_link_), error);
    if (link_refused(at_, st, caller_)) return refuse(link_refusal_text(at_.path_of(name), st.st_uid), error);
    if (strict_ && st.st_uid != 0 && st.st_uid != caller_)
      return refuse(not_own_link_text(at_.path_of(name), st.st_uid, given_), error);
    // The link is read through a descriptor of its own, so the text is the judged link's.
    const UniqueFd held(::openat(at_.fd(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat now {};
    if (!held || ::fstat(held.get(), &now) != 0) {
      failed<Place>(error, given_, errno);
      return false;
    }
    if (!S_ISLNK(now.st_mode) || now.st_uid != st.st_uid) {
      // Something else came into its place since it was looked at: that is judged anew.
      rest_.push_front(name);
      return true;
    }
    std::string target;
    if (!read_held_link(held.get(), target)) {
      failed<Place>(error, given_, errno);
      return false;
    }
    if (target.empty()) {
      failed<Place>(error, given_, ENOENT);
      return false;
    }
    if (rest_.empty() && target.back() == '/') trailing_ = true;
    std::deque<std::string> parts = components(target);
    rest_.insert(rest_.begin(), std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
    from_ = st.st_uid;
    from_link_ = true;
    if (target.front() == '/') {
      auto root = start_folder(true, error);
      if (!root) return false;
      const uid_t owner = root->status().st_uid;
      if (!safe_step(from_, owner, caller_)) return refuse(unsafe_step_text("/", owner, from_, from_link_), error);
      if (strict_ && !on_own_way(*root, error)) return false;
      at_ = std::move(*root);
      from_ = owner;
      from_link_ = false;
    }
    return true;
  }

  // The walk ended on a folder: its place is its name in its parent. The folder was judged when
  // it was entered, so the place leads into it from its own owner.
  std::optional<Place> step_back_to_name(std::string& error) {
    const uid_t owner = at_.status().st_uid;
    if (at_.name() == "/" || at_.name().empty()) {
      // The root or the working folder: held as "." in itself.
      return Place{at_, ".", owner, false, trailing_};
    }
    UniqueFd parent(::openat(at_.fd(), "..", kHold | O_DIRECTORY));
    auto folder = parent ? Folder::hold_at(std::move(parent), at_, "..") : std::nullopt;
    if (!folder) return failed<Place>(error, given_, errno);
    return Place{std::move(*folder), at_.name(), owner, false, trailing_};
  }

  Folder at_;
  std::deque<std::string> rest_;
  std::filesystem::path given_;
  uid_t caller_;
  // The owner of what the walk stepped into last: the folder held, or a link followed.
  uid_t from_;
  bool from_link_ = false;
  bool trailing_;
  bool strict_;
  bool refused_ = false;
  int links_ = 0;
};

// The folders that walks of this process judged, each by the path (absolute, without a link or
// "..") that reached it and by the caller who walked. A later walk through such a path asks the
// kernel for it again without following any link (openat2, RESOLVE_NO_SYMLINKS): where that leads
// to the same folder (device and inode), the walk goes on from there. A folder has one parent, so
// the same folder at the end of the same link-free path was reached through the same folders
// already judged, whose owners only root can change; the folder's own status is read again. Where
// the path leads elsewhere, or the kernel has no openat2, the path is walked and judged anew.
class JudgedFolders {
 public:
  static JudgedFolders& of_process() {
    static JudgedFolders judged;
    return judged;
  }

  std::optional<Folder> find(const std::string& path, uid_t caller) {
    dev_t dev = 0;
    ino_t ino = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      const auto it = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const Entry& e) { return e.caller == caller && e.path == path; });
      if (it == entries_.end()) return std::nullopt;
      dev = it->dev;
      ino = it->ino;
    }
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    UniqueFd fd(static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how)));
    if (!fd) return std::nullopt;
    auto folder = Folder::hold(std::move(fd), path);
    if (!folder || folder->status().st_dev != dev || folder->status().st_ino != ino) return std::nullopt;
    return folder;
  }

  void remember(std::string path, uid_t caller, const struct stat& st) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.caller == caller && e.path == path; });
    Entry entry{caller, std::move(path), st.st_dev, st.st_ino};
    if (it != entries_.end()) *it = std::move(entry);
    else if (entries_.size() < kKept) entries_.push_back(std::move(entry));
    else entries_[next_++ % kKept] = std::move(entry);
  }

 private:
  static constexpr std::size_t kKept = 32;
  struct Entry {
    uid_t caller;
    std::string path;
    dev_t dev;
    ino_t ino;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
  std::size_t next_ = 0;
};

struct WalkOptions {
  std::optional<mode_t> make;
  bool strict = false;
  bool* refused = nullptr;
};

// The folder part of an absolute path as the judged folders know it ("/a/b" of "/a/b/c"), where
// the walk may start there: not a strict walk, nothing made, no ".." on the way.
std::optional<std::string> judged_key(std::string_view text, const std::deque<std::string>& parts,
                                      const WalkOptions& options) {
  if (options.strict || options.make || text.empty() || text.front() != '/' || parts.size() < 2) return std::nullopt;
  std::string key;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i] == "..") return std::nullopt;
    key += '/';
    key += parts[i];
  }
  return parts.back() == ".." ? std::nullopt : std::optional<std::string>(std::move(key));
}

std::optional<Place> walk(const std::filesystem::path& path, LastLink last, const WalkOptions& options,
                          std::string& error) {
  const std::string& text = path.native();
  if (text.empty()) return failed<Place>(error, path, ENOENT);
  std::deque<std::string> parts = components(text);
  const auto key = judged_key(text, parts, options);
  const uid_t caller = ::geteuid();
  if (key) {
    if (auto judged = JudgedFolders::of_process().find(*key, caller)) {
      std::deque<std::string> rest{parts.back()};
      return Walk(std::move(*judged), std::move(rest), path, ends_in_slash(text), false).run(last, std::nullopt, error);
    }
  }
  auto start = start_folder(text.front() == '/', error);
  if (!start) return std::nullopt;
  Walk walk(std::move(*start), std::move(parts), path, ends_in_slash(text), options.strict);
  auto place = walk.run(last, options.make, error);
  if (options.refused != nullptr) *options.refused = walk.refused();
  if (place && key && walk.links_followed() == 0) JudgedFolders::of_process().remember(*key, caller, place->folder.status());
  return place;
}

// Opens the folder at a place: a link there is judged and followed, anything but a folder is
// refused, and so is a folder that the owner rule keeps the walk from entering.
std::optional<Folder> enter_place(const Place& place, std::string& error, bool* refused = nullptr) {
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
  auto folder = Folder::hold_at(std::move(fd), place.folder, place.name);
  if (!folder) return failed<Folder>(error, place.path(), errno);
  if (auto why = step_refusal(place, folder->status().st_uid)) {
    error = std::move(*why);
    errno = EACCES;
    if (refused != nullptr) *refused = true;
    return std::nullopt;
  }
  return folder;
}

// Makes the folder at `place` when it is missing and opens it.
std::optional<Folder> make_and_enter(const Place& place, mode_t mode, std::string& error, bool* refused = nullptr) {
  if (place.name != "." && ::mkdirat(place.folder.fd(), place.name.c_str(), mode) != 0 && errno != EEXIST)
    return failed<Folder>(error, place.path(), errno);
  return enter_place(place, error, refused);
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

// Whether no user but `uid` has the group `gid` as primary group. The user database is walked
// whole, as Debian's OpenSSH does; its walk has one position for the whole process.
bool no_other_primary_member(gid_t gid, uid_t uid) {
  static std::mutex walking;
  const std::lock_guard<std::mutex> lock(walking);
  ::setpwent();
  std::vector<char> buffer(1024);
  passwd entry{};
  bool alone = true;
  for (;;) {
    passwd* found = nullptr;
    const int r = ::getpwent_r(&entry, buffer.data(), buffer.size(), &found);
    if (r == ERANGE && buffer.size() < kMostEntry) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (r != 0 || found == nullptr) break;
    if (found->pw_gid == gid && found->pw_uid != uid) {
      alone = false;
      break;
    }
  }
  ::endpwent();
  return alone;
}

// Whether the group `gid` holds no one but `uid`: the user's primary group named like the user
// (the private group that useradd makes), with no named member but the user and no other user
// whose primary group it is.
bool private_group(gid_t gid, uid_t uid) {
  std::vector<char> group_buffer;
  std::vector<char> user_buffer;
  group group_entry{};
  passwd user{};
  const group* found = look_up(::getgrgid_r, gid, group_entry, group_buffer);
  if (found == nullptr || look_up(::getpwuid_r, uid, user, user_buffer) == nullptr) return false;
  if (user.pw_gid != gid || std::string_view(found->gr_name) != user.pw_name) return false;
  // Any named member other than the user makes the group shared.
  for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member)
    if (std::string_view(*member) != user.pw_name) return false;
  return no_other_primary_member(gid, uid);
}

bool others_may_write(const struct stat& st, uid_t caller) {
  return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && !private_group(st.st_gid, caller));
}

}  // namespace

std::filesystem::path Folder::route_path(const Route& route) {
  if (!route.parent) return std::filesystem::path(route.part);
  return route_path(*route.parent) / route.part;
}

std::filesystem::path Folder::path() const { return route_path(*held_->route); }

const std::string& Folder::name() const { return held_->route->part; }

std::filesystem::path Folder::path_of(std::string_view name) const {
  std::filesystem::path here = path();
  if (name == ".") return here.empty() ? std::filesystem::path(".") : here;
  return here.empty() ? std::filesystem::path(name) : here / std::filesystem::path(name);
}

std::optional<Folder> Folder::hold(UniqueFd fd, std::shared_ptr<const Route> route) {
  if (!fd) return std::nullopt;
  auto held = std::make_shared<Held>();
  if (::fstat(fd.get(), &held->status) != 0) return std::nullopt;
  if (!S_ISDIR(held->status.st_mode)) {
    errno = ENOTDIR;
    return std::nullopt;
  }
  held->fd = std::move(fd);
  held->route = std::move(route);
  return Folder(std::move(held));
}

std::optional<Folder> Folder::hold(UniqueFd fd, std::filesystem::path path) {
  // A route of its own: the last part of the path names the folder in its parent.
  std::string text = path.native();
  if (ends_in_slash(text)) text.pop_back();
  const std::filesystem::path whole(text);
  if (!whole.has_relative_path() || !whole.has_parent_path())
    return hold(std::move(fd), std::make_shared<const Route>(Route{nullptr, text}));
  auto parent = std::make_shared<const Route>(Route{nullptr, whole.parent_path().native()});
  return hold(std::move(fd), std::make_shared<const Route>(Route{std::move(parent), whole.filename().native()}));
}

std::optional<Folder> Folder::hold_at(UniqueFd fd, const Folder& parent, std::string_view name) {
  const std::shared_ptr<const Route>& from = parent.held_->route;
  if (name != "..") return hold(std::move(fd), std::make_shared<const Route>(Route{from, std::string(name)}));
  // The parent's route, as far as the route knows it; past its start, ".." is named as such.
  if (from->parent) return hold(std::move(fd), from->parent);
  if (from->part == "/") return hold(std::move(fd), from);
  return hold(std::move(fd), std::make_shared<const Route>(Route{from, ".."}));
}

std::optional<Place> find_place(const std::filesystem::path& path, LastLink last, std::string& error) {
  return walk(path, last, {}, error);
}

std::optional<Place> find_place(const Folder& folder, std::string_view name, LastLink last, std::string& error) {
  return Walk(folder, components(name), folder.path_of(name), ends_in_slash(name), false).run(last, std::nullopt, error);
}

std::optional<Folder> open_folder(const std::filesystem::path& path, std::string& error) {
  auto place = walk(path, LastLink::Follow, {}, error);
  if (!place) return std::nullopt;
  return enter_place(*place, error);
}

std::optional<Folder> open_folder_at(const Folder& folder, std::string_view name, std::string& error) {
  auto place = find_place(folder, name, LastLink::Follow, error);
  if (!place) return std::nullopt;
  return enter_place(*place, error);
}

std::optional<Folder> make_folders(const std::filesystem::path& path, mode_t mode, std::string& error) {
  auto place = walk(path, LastLink::Follow, {mode}, error);
  if (!place) return std::nullopt;
  return make_and_enter(*place, mode, error);
}

std::optional<Folder> make_folder_at(const Folder& folder, std::string_view name, mode_t mode, std::string& error) {
  auto place = find_place(folder, name, LastLink::Follow, error);
  if (!place) return std::nullopt;
  return make_and_enter(*place, mode, error);
}

std::optional<std::string> not_own_folder(const Folder& folder) {
  const struct stat& st = folder.status();
  const uid_t caller = ::geteuid();
  if (st.st_uid == caller && !others_may_write(st, caller)) return std::nullopt;
  const std::string why = st.st_uid != caller ? std::string()
                                               : std::string(", aber auch andere dürfen in ihn schreiben"_cp);
  return std::string("Der Ordner "_cp) + path_text(folder.path()) + std::string(" gehört "_cp) + user_text(st.st_uid) +
         why + " (Rechte " + mode_text(st.st_mode) +
         std::string("); das Programm legt seine Daten nur in einen Ordner, der dem Benutzer gehört und in den "
                     "kein anderer schreiben darf. Abhilfe: den Ordner entfernen oder mit chown/chmod dem "
                     "Benutzer allein geben."_cp);
}

std::optional<Folder> own_folder(const std::filesystem::path& path, std::string& error, mode_t mode, bool* refused) {
  bool stopped = false;
  auto place = walk(path, LastLink::Follow, {mode, true, &stopped}, error);
  auto folder = place ? make_and_enter(*place, mode, error, &stopped) : std::nullopt;
  if (folder) {
    if (auto why = not_own_folder(*folder)) {
      error = std::move(*why);
      errno = EACCES;
      stopped = true;
      folder.reset();
    }
  }
  if (refused != nullptr) *refused = stopped;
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

std::optional<struct stat> look(const Place& place) {
  struct stat st {};
  if (::fstatat(place.folder.fd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return st;
}

std::string no_regular_file(const std::filesystem::path& path, mode_t /*mode*/) {
  return path_text(path) + std::string(": keine gewöhnliche Datei"_cp);
}

UniqueFd open_file(const Place& place, int flags, std::string& error, mode_t mode) {
  const int access = flags & (O_ACCMODE | O_CREAT | O_EXCL | O_TRUNC | O_APPEND | O_NONBLOCK);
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
  // A new file: made by this open, nothing else can stand there.
  if ((access & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
    UniqueFd fd(::openat(place.folder.fd(), place.name.c_str(), make, mode));
    return fd ? std::move(fd) : not_made(errno);
  }
  // Held first, so that nothing but a regular file is ever opened for reading or writing.
  for (int round = 0; round < 8; ++round) {
    UniqueFd held(::openat(place.folder.fd(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!held) {
      const int e = errno;
      if (e != ENOENT || (access & O_CREAT) == 0) return fail(e);
      UniqueFd made(::openat(place.folder.fd(), place.name.c_str(), make, mode));
      if (made) return made;
      if (errno == EEXIST) continue;
      return not_made(errno);
    }
    struct stat st {};
    if (::fstat(held.get(), &st) != 0) return fail(errno);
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
    UniqueFd fd = reopen_held(held.get(), st, place, access);
    if (fd) return fd;
    if (errno != EAGAIN) return fail(errno);
    // Something came into its place since it was held: that is judged anew.
  }
  return fail(EAGAIN);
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

UniqueFd reopen_held(int held, const struct stat& judged, const Place& place, int flags) {
  const int access = flags & (O_ACCMODE | O_TRUNC | O_APPEND | O_NONBLOCK);
  const int open_flags = (access & ~O_TRUNC) | O_NOCTTY | O_CLOEXEC;
  char proc[32];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", held);
  UniqueFd fd(::open(proc, open_flags));
  bool made_nonblocking = false;
  if (!fd) {
    if (errno != ENOENT) return {};
    // No /proc: the name, not followed and never waited on (a pipe that came in meanwhile).
    fd = UniqueFd(::openat(place.folder.fd(), place.name.c_str(), open_flags | O_NOFOLLOW | O_NONBLOCK));
    if (!fd) {
      // A link, a pipe without a reader or a folder came in, or the name went: not the file held.
      if (errno == ELOOP || errno == ENXIO || errno == EISDIR || errno == ENOENT) errno = EAGAIN;
      return {};
    }
    made_nonblocking = (access & O_NONBLOCK) == 0;
  }
  struct stat now {};
  if (::fstat(fd.get(), &now) != 0) return {};
  if (now.st_dev != judged.st_dev || now.st_ino != judged.st_ino) {
    errno = EAGAIN;
    return {};
  }
  if (made_nonblocking && ::fcntl(fd.get(), F_SETFL, access & O_APPEND) != 0) return {};
  if ((access & O_TRUNC) != 0 && ::ftruncate(fd.get(), 0) != 0) return {};
  return fd;
}

std::optional<std::string> step_refusal(const Place& place, uid_t owner) {
  if (safe_step(place.from, owner, ::geteuid())) return std::nullopt;
  return unsafe_step_text(place.path(), owner, place.from, place.from_link);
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

bool remove_tree(const Place& place) {
  const auto st = look(place);
  if (!st) return errno == ENOENT;
  if (!S_ISDIR(st->st_mode)) return remove_file(place);
  UniqueFd fd(::openat(place.folder.fd(), place.name.c_str(), kHold | O_DIRECTORY));
  auto folder = fd ? Folder::hold_at(std::move(fd), place.folder, place.name) : std::nullopt;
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
