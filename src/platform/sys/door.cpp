#include "platform/sys/door.h"

#include <dirent.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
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

// The owner rule: whether a walk may step from something of `from`'s into something of `into`'s:
// from root's or the caller's anywhere, else only into the same owner's (chase()'s
// unsafe_transition, the caller's own steps free as well). `caller()` gives the caller's user; it
// is asked last, as the other two answer most steps without a system call.
template <class Caller>
bool owner_rule_allows(uid_t from, uid_t into, Caller&& caller) {
  return from == 0 || from == into || from == caller();
}

std::string unsafe_step_text(const std::filesystem::path& into_path, uid_t into, uid_t from, bool from_link) {
  return path_text(into_path) + std::string(": gehört "_cp) + user_text(into) + std::string(", erreicht über "_cp) +
         std::string(from_link ? "eine Verknüpfung von "_cp : "einen Ordner von "_cp) + user_text(from);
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

// The components of a path still to walk, last first (the next one at the back), "." and empty
// ones dropped; ".." kept (it steps to the held folder's parent, which the walk opens relative
// to it).
using Parts = std::vector<std::string>;

Parts components(std::string_view path) {
  Parts parts;
  std::size_t end = path.size();
  for (;;) {
    const std::size_t slash = end == 0 ? std::string_view::npos : path.rfind('/', end - 1);
    const std::size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view part = path.substr(begin, end - begin);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    end = slash;
  }
  return parts;
}

// The path that a walk was asked for, for its messages: made only when a message needs it.
class Given {
 public:
  explicit Given(const std::filesystem::path& path) : path_(&path) {}
  Given(const Folder& folder, std::string_view name) : folder_(&folder), name_(name) {}
  std::filesystem::path path() const { return path_ != nullptr ? *path_ : folder_->path_of(name_); }

 private:
  const std::filesystem::path* path_ = nullptr;
  const Folder* folder_ = nullptr;
  std::string_view name_;
};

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

// The name at the end of a walk, held (O_PATH, not followed) with its status.
struct HeldEnd {
  UniqueFd held;
  struct stat status {};
};

struct WalkOptions {
  std::optional<mode_t> make;
  bool strict = false;
  bool* refused = nullptr;
  HeldEnd* end = nullptr;
  // Where given: the status of the name at the end as the walk found it (st_mode 0: nothing).
  struct stat* end_status = nullptr;
  // Where given: how many links the walk followed.
  int* links = nullptr;
};

// One walk over a path: holds the folder reached so far and the components still to go; a link
// followed puts its own components in front of them. Every step is judged (door.h): the owner
// rule on every step, the link rule on every link, and in a strict walk (to a folder of the
// user's own) the StrictModes rule on every folder and link on the way.
class Walk {
 public:
  // `given` names the path in messages where a component of it fails; `trailing` says that it
  // ended in "/".
  // `caller` is the caller's user where the walk's starter asked for it already; the walk asks the
  // system itself only where a step needs it.
  Walk(Folder at, Parts rest, Given given, bool trailing, bool strict, std::optional<uid_t> caller)
      : at_(std::move(at)),
        rest_(std::move(rest)),
        given_(given),
        caller_(caller),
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
      std::string name = std::move(rest_.back());
      rest_.pop_back();
      if (name == "..") {
        if (!enter(name, error)) return std::nullopt;
        continue;
      }
      const bool at_end = rest_.empty();
      struct stat st {};
      bool exists = false;
      UniqueFd held;
      if (at_end && end_ != nullptr) {
        // The end is held at once for the caller who opens it, and a link there read through it.
        held = UniqueFd(::openat(at_.fd(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (held && ::fstat(held.get(), &st) != 0) return failed<Place>(error, given_.path(), errno);
        exists = static_cast<bool>(held);
      } else {
        exists = ::fstatat(at_.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      }
      if (!exists && errno != ENOENT) return failed<Place>(error, given_.path(), errno);
      // A link at the end is followed as asked, and always where the path ends in "/".
      if (exists && S_ISLNK(st.st_mode) && (!at_end || last == LastLink::Follow || trailing_)) {
        if (!follow(name, st, error, std::move(held))) return std::nullopt;
        continue;
      }
      if (at_end) {
        if (trailing_ && exists && !S_ISDIR(st.st_mode)) return failed<Place>(error, given_.path(), ENOTDIR);
        if (held) *end_ = HeldEnd{std::move(held), st};
        if (end_status_ != nullptr) {
          *end_status_ = st;
          if (!exists) end_status_->st_mode = 0;
        }
        return Place{at_, std::move(name), from_, from_link_, trailing_};
      }
      if (!exists) {
        if (!make) return failed<Place>(error, given_.path(), ENOENT);
        if (::mkdirat(at_.fd(), name.c_str(), *make) != 0 && errno != EEXIST)
          return failed<Place>(error, given_.path(), errno);
      } else if (!S_ISDIR(st.st_mode)) {
        // Where folders are made, what stands in the way of one is named itself.
        return failed<Place>(error, make ? at_.path_of(name) : given_.path(), ENOTDIR);
      }
      if (!enter(name, error)) return std::nullopt;
    }
  }

  // Whether the walk stopped at one of its rules (errno EACCES), rather than at what the system
  // answered.
  bool refused() const { return refused_; }
  // How many links the walk followed.
  int links_followed() const { return links_; }
  // Reports the end as `options` asks: held into `end` (not followed; a link there that the walk
  // follows is read through it), its status into `end_status`.
  void watch(const WalkOptions& options) {
    end_ = options.end;
    end_status_ = options.end_status;
  }

 private:
  uid_t caller() {
    if (!caller_) caller_ = ::geteuid();
    return *caller_;
  }

  // The owner rule for a step from what the walk stepped into last.
  bool safe_step(uid_t into) {
    return owner_rule_allows(from_, into, [this] { return caller(); });
  }

  bool refuse(std::string why, std::string& error) {
    error = std::move(why);
    errno = EACCES;
    refused_ = true;
    return false;
  }

  bool on_own_way(const Folder& folder, std::string& error) {
    if (auto why = not_on_own_way(folder, caller(), given_.path())) return refuse(std::move(*why), error);
    return true;
  }

  bool enter(const std::string& name, std::string& error) {
    UniqueFd fd(::openat(at_.fd(), name.c_str(), kHold | O_DIRECTORY));
    if (!fd) {
      const int e = errno;
      // A link that came in since it was looked at: walked again, so that it is judged.
      struct stat st {};
      if (e == ENOTDIR && ::fstatat(at_.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
        rest_.push_back(name);
        return true;
      }
      failed<Place>(error, given_.path(), e == ELOOP ? ENOTDIR : e);
      return false;
    }
    auto folder = Folder::hold_at(std::move(fd), at_, name);
    if (!folder) {
      failed<Place>(error, given_.path(), errno);
      return false;
    }
    const uid_t owner = folder->status().st_uid;
    if (!safe_step(owner)) return refuse(unsafe_step_text(folder->path(), owner, from_, from_link_), error);
    if (strict_ && !on_own_way(*folder, error)) return false;
    at_ = std::move(*folder);
    from_ = owner;
    from_link_ = false;
    return true;
  }

  // Follows the link `name` with status `st`; `held`, where given, holds that very link.
  bool follow(const std::string& name, const struct stat& st, std::string& error, UniqueFd held) {
    if (++links_ > kMostLinks) {
      failed<Place>(error, given_.path(), ELOOP);
      return false;
    }
    if (!safe_step(st.st_uid)) return refuse(unsafe_step_text(at_.path_of(name), st.st_uid, from_, from_link_), error);
    // The link rule: another user's link in a folder that others may write, not the folder owner's.
    if (at_.writable_by_others() && at_.status().st_uid != st.st_uid && st.st_uid != caller())
      return refuse(link_refusal_text(at_.path_of(name), st.st_uid), error);
    if (strict_ && st.st_uid != 0 && st.st_uid != caller())
      return refuse(not_own_link_text(at_.path_of(name), st.st_uid, given_.path()), error);
    // The link is read through a descriptor of its own, so the text is the judged link's.
    if (!held) {
      held = UniqueFd(::openat(at_.fd(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      struct stat now {};
      if (!held || ::fstat(held.get(), &now) != 0) {
        failed<Place>(error, given_.path(), errno);
        return false;
      }
      if (!S_ISLNK(now.st_mode) || now.st_uid != st.st_uid) {
        // Something else came into its place since it was looked at: that is judged anew.
        rest_.push_back(name);
        return true;
      }
    }
    std::string target;
    if (!read_held_link(held.get(), target)) {
      failed<Place>(error, given_.path(), errno);
      return false;
    }
    if (target.empty()) {
      failed<Place>(error, given_.path(), ENOENT);
      return false;
    }
    if (rest_.empty() && target.back() == '/') trailing_ = true;
    Parts parts = components(target);
    rest_.insert(rest_.end(), std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
    from_ = st.st_uid;
    from_link_ = true;
    if (target.front() == '/') {
      auto root = start_folder(true, error);
      if (!root) return false;
      const uid_t owner = root->status().st_uid;
      if (!safe_step(owner)) return refuse(unsafe_step_text("/", owner, from_, from_link_), error);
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
    const struct stat& here = at_.status();
    std::string name = at_.name();
    // The working folder: held as "." in itself.
    if (name.empty()) return Place{at_, ".", here.st_uid, false, trailing_};
    UniqueFd parent(::openat(at_.fd(), "..", kHold | O_DIRECTORY));
    auto folder = parent ? Folder::hold_at(std::move(parent), at_, "..") : std::nullopt;
    if (!folder) return failed<Place>(error, given_.path(), errno);
    const auto same = [&](const struct stat& st) { return st.st_dev == here.st_dev && st.st_ino == here.st_ino; };
    // The root is its own parent: held as "." in itself.
    if (same(folder->status())) return Place{at_, ".", here.st_uid, false, trailing_};
    // Its name in the parent as the route tells it, where that is the folder; else as the parent
    // lists it (a route through "..", or a folder renamed since).
    struct stat there {};
    if (name == "." || name == ".." || ::fstatat(folder->fd(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        !same(there)) {
      const auto names = list_folder(*folder);
      const auto found = names ? std::find_if(names->begin(), names->end(),
                                              [&](const std::string& listed) {
                                                return ::fstatat(folder->fd(), listed.c_str(), &there,
                                                                 AT_SYMLINK_NOFOLLOW) == 0 &&
                                                       same(there);
                                              })
                               : std::vector<std::string>::const_iterator{};
      if (!names || found == names->end()) return failed<Place>(error, given_.path(), ENOENT);
      name = *found;
    }
    return Place{std::move(*folder), std::move(name), here.st_uid, false, trailing_};
  }

  Folder at_;
  Parts rest_;
  Given given_;
  std::optional<uid_t> caller_;
  // The owner of what the walk stepped into last: the folder held, or a link followed.
  uid_t from_;
  bool from_link_ = false;
  bool trailing_;
  bool strict_;
  bool refused_ = false;
  int links_ = 0;
  HeldEnd* end_ = nullptr;
  struct stat* end_status_ = nullptr;
};

// The folders that walks of this process judged, each by the path (absolute, without a link or
// "..") that reached it and by the caller who walked. A later walk through such a path asks the
// kernel for it again without following any link (openat2, RESOLVE_NO_SYMLINKS): where that leads
// to the very folder judged (device and inode), the walk goes on from there, its status read
// again; it reaches nothing that the whole walk did not. Where the path leads elsewhere, or the
// kernel has no openat2, the path is walked and judged anew.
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
      const auto it = entry(path, caller);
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
    const auto it = entry(path, caller);
    Entry judged{caller, std::move(path), st.st_dev, st.st_ino};
    if (it != entries_.end()) *it = std::move(judged);
    else if (entries_.size() < kKept) entries_.push_back(std::move(judged));
    else entries_[next_++ % kKept] = std::move(judged);
  }

 private:
  static constexpr std::size_t kKept = 32;
  struct Entry {
    uid_t caller;
    std::string path;
    dev_t dev;
    ino_t ino;
  };
  // The entry of `path` for `caller`, or the end; under mutex_.
  std::vector<Entry>::iterator entry(const std::string& path, uid_t caller) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const Entry& e) { return e.caller == caller && e.path == path; });
  }

  std::mutex mutex_;
  std::vector<Entry> entries_;
  std::size_t next_ = 0;
};

// The plain absolute form of a path: "/a/b" of "/a/b" or "/a/b/", where it has no empty, "." or
// ".." component. Only such a path names, by its text alone, the folder its folder part leads to.
std::optional<std::string_view> plain_absolute(std::string_view text) {
  if (ends_in_slash(text)) text.remove_suffix(1);
  if (text.size() < 2 || text.front() != '/' || text.back() == '/') return std::nullopt;
  for (std::size_t at = 1; at < text.size();) {
    const std::size_t end = std::min(text.find('/', at), text.size());
    const std::string_view part = text.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    at = end + 1;
  }
  return text;
}

std::optional<Place> walk(const std::filesystem::path& path, LastLink last, const WalkOptions& options,
                          std::string& error) {
  const std::string& text = path.native();
  if (text.empty()) return failed<Place>(error, path, ENOENT);
  const uid_t caller = ::geteuid();
  const bool trailing = ends_in_slash(text);
  // The folder part of a plain absolute path ("/a/b" of "/a/b/c" or "/a/b/c/"), by which the
  // folders judged before are found again; not for a strict walk, nor where folders are made.
  const auto plain = options.strict || options.make ? std::nullopt : plain_absolute(text);
  const std::size_t slash = plain ? plain->rfind('/') : 0;
  std::optional<std::string> key;
  if (plain && slash > 0) key = std::string(plain->substr(0, slash));
  if (key) {
    if (auto judged = JudgedFolders::of_process().find(*key, caller)) {
      Walk rest(std::move(*judged), Parts{std::string(plain->substr(slash + 1))}, Given(path), trailing, false,
                caller);
      rest.watch(options);
      return rest.run(last, std::nullopt, error);
    }
  }
  auto start = start_folder(text.front() == '/', error);
  if (!start) return std::nullopt;
  Walk walk(std::move(*start), components(text), Given(path), trailing, options.strict, caller);
  walk.watch(options);
  auto place = walk.run(last, options.make, error);
  if (options.refused != nullptr) *options.refused = walk.refused();
  if (options.links != nullptr) *options.links = walk.links_followed();
  if (place && key && walk.links_followed() == 0)
    JudgedFolders::of_process().remember(std::move(*key), caller, place->folder.status());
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

// Whether /proc/self/fd is the kernel's (procfs), whose links reach a held file itself, never a
// name: looked at once. Where it is not, or is not there, files are opened by name and compared.
bool proc_reaches_held_files() {
  static const bool procfs = [] {
    struct statfs st {};
    return ::statfs("/proc/self/fd", &st) == 0 && st.f_type == PROC_SUPER_MAGIC;
  }();
  return procfs;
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

std::string Folder::name() const {
  const Route& route = *held_->route;
  if (route.parent || route.part == "/") return route.part;
  std::string_view whole = route.part;
  if (ends_in_slash(whole)) whole.remove_suffix(1);
  const std::size_t slash = whole.rfind('/');
  return std::string(slash == std::string_view::npos ? whole : whole.substr(slash + 1));
}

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
  return hold(std::move(fd), std::make_shared<const Route>(Route{nullptr, std::move(path).native()}));
}

std::optional<Folder> Folder::hold_at(UniqueFd fd, const Folder& parent, std::string_view name) {
  const std::shared_ptr<const Route>& from = parent.held_->route;
  if (name != "..") return hold(std::move(fd), std::make_shared<const Route>(Route{from, std::string(name)}));
  // The parent's route, as far as the route knows it; past its start, ".." is named as such.
  if (from->parent) return hold(std::move(fd), from->parent);
  if (from->part == "/") return hold(std::move(fd), from);
  return hold(std::move(fd), std::make_shared<const Route>(Route{from, ".."}));
}

std::optional<Place> find_place(const std::filesystem::path& path, LastLink last, std::string& error,
                                struct stat* status) {
  WalkOptions options;
  options.end_status = status;
  return walk(path, last, options, error);
}

std::optional<Place> find_place(const Folder& folder, std::string_view name, LastLink last, std::string& error,
                                struct stat* status) {
  Walk walk(folder, components(name), Given(folder, name), ends_in_slash(name), false, std::nullopt);
  WalkOptions options;
  options.end_status = status;
  walk.watch(options);
  return walk.run(last, std::nullopt, error);
}

std::optional<Folder> open_folder(const std::filesystem::path& path, std::string& error) {
  // A folder judged before by the same plain path is found again at once (JudgedFolders).
  const auto plain = plain_absolute(path.native());
  const uid_t caller = ::geteuid();
  if (plain)
    if (auto judged = JudgedFolders::of_process().find(std::string(*plain), caller)) return judged;
  int links = 0;
  WalkOptions options;
  options.links = &links;
  auto place = walk(path, LastLink::Follow, options, error);
  if (!place) return std::nullopt;
  auto folder = enter_place(*place, error);
  if (folder && plain && links == 0) JudgedFolders::of_process().remember(std::string(*plain), caller, folder->status());
  return folder;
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
    if (now.st_dev != judged.st_dev || now.st_ino != judged.st_ino) {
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

std::optional<std::string> step_refusal(const Place& place, uid_t owner) {
  if (owner_rule_allows(place.from, owner, [] { return ::geteuid(); })) return std::nullopt;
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

std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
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
