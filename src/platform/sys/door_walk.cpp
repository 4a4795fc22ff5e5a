// The walk: a path taken one component at a time from a held folder, each step judged by the
// owner rule, each link by the link rule, and in a strict walk the way to a folder of the user's
// own by its rules (door_own_folders.cpp); the folders a walk judged are remembered
// (door_remembered.cpp).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "platform/sys/door.h"
#include "platform/sys/door_parts.h"
#include "platform/sys/fs_path.h"

namespace bx::platform {

using namespace door_parts;

namespace {

// The most links a walk follows, as the system allows in a path (SYMLOOP_MAX on Linux).
constexpr int kMostLinks = 40;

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
    if (!link_rule_allows(at_, st.st_uid, [this] { return caller(); }))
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
    // The root is its own parent: held as "." in itself.
    if (same_file(folder->status(), here)) return Place{at_, ".", here.st_uid, false, trailing_};
    // Its name in the parent as the route tells it, where that is the folder; else as the parent
    // lists it (a route through "..", or a folder renamed since).
    struct stat there {};
    if (name == "." || name == ".." || ::fstatat(folder->fd(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        !same_file(there, here)) {
      const auto names = list_folder(*folder);
      const auto found = names ? std::find_if(names->begin(), names->end(),
                                              [&](const std::string& listed) {
                                                return ::fstatat(folder->fd(), listed.c_str(), &there,
                                                                 AT_SYMLINK_NOFOLLOW) == 0 &&
                                                       same_file(there, here);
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

}  // namespace

namespace door_parts {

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
    if (auto judged = find_judged(*key, caller)) {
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
    remember_judged(std::move(*key), caller, place->folder.status());
  return place;
}

std::optional<Folder> enter_place(const Place& place, std::string& error, bool* refused) {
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

std::optional<Folder> make_and_enter(const Place& place, mode_t mode, std::string& error, bool* refused) {
  if (place.name != "." && ::mkdirat(place.folder.fd(), place.name.c_str(), mode) != 0 && errno != EEXIST)
    return failed<Folder>(error, place.path(), errno);
  return enter_place(place, error, refused);
}

}  // namespace door_parts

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
  // A folder judged before by the same plain path is found again at once (door_remembered.cpp).
  const auto plain = plain_absolute(path.native());
  const uid_t caller = ::geteuid();
  if (plain)
    if (auto judged = find_judged(std::string(*plain), caller)) return judged;
  int links = 0;
  WalkOptions options;
  options.links = &links;
  auto place = walk(path, LastLink::Follow, options, error);
  if (!place) return std::nullopt;
  auto folder = enter_place(*place, error);
  if (folder && plain && links == 0) remember_judged(std::string(*plain), caller, folder->status());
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

}  // namespace bx::platform
