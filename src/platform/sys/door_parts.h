#pragma once
// What the parts of the door share among themselves (door.h tells the rules apart): the walk's
// options and result, the owner and link rules as the walk and the opening of a place ask them,
// the remembered folders, and the few helpers every part uses. Not for use outside the door.
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/door.h"
#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"

namespace bx::platform::door_parts {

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

// The owner rule's refusal: `into_path`, of `into`'s, reached from something of `from`'s.
std::string unsafe_step_text(const std::filesystem::path& into_path, uid_t into, uid_t from, bool from_link);

// The link rule: whether a walk may follow a link of `link_owner`'s found in `folder`: no one but
// the folder's owner may write the folder, or the link's owner owns it, or the link is the
// caller's. Whether others may write the folder is asked last (it may read the folder's access
// lists), `caller()` just before.
template <class Caller>
bool link_rule_allows(const Folder& folder, uid_t link_owner, Caller&& caller) {
  return folder.status().st_uid == link_owner || link_owner == caller() || !folder.writable_by_others();
}
// The link rule's refusal: another user's link in a folder that others may write.
std::string link_refusal_text(const std::filesystem::path& link, uid_t owner);

// Whether a path names a folder by its form: it ends in "/" (the root alone aside).
inline bool ends_in_slash(std::string_view path) { return path.size() > 1 && path.back() == '/'; }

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

// Walks `path` as find_place does, with the walk's options: folders made on the way, the strict
// rules of the user's own folders, the end held or its status reported.
std::optional<Place> walk(const std::filesystem::path& path, LastLink last, const WalkOptions& options,
                          std::string& error);
// Opens the folder at a place: a link there is judged and followed, anything but a folder is
// refused, and so is a folder that the owner rule keeps the walk from entering.
std::optional<Folder> enter_place(const Place& place, std::string& error, bool* refused = nullptr);
// Makes the folder at `place` when it is missing and opens it.
std::optional<Folder> make_and_enter(const Place& place, mode_t mode, std::string& error, bool* refused = nullptr);

// The user's own folders, as a strict walk judges the way there: why a folder on the way may not
// lead to `target` (StrictModes), and why a link on the way, of `owner`'s, may not be followed.
std::optional<std::string> not_on_own_way(const Folder& folder, uid_t caller, const std::filesystem::path& target);
std::string not_own_link_text(const std::filesystem::path& link, uid_t owner, const std::filesystem::path& target);

// The remembered folders: the plain absolute form of a path (by which they are found), the
// folder judged before by such a path for `caller`, and the remembering of one.
std::optional<std::string_view> plain_absolute(std::string_view text);
std::optional<Folder> find_judged(const std::string& path, uid_t caller);
void remember_judged(std::string path, uid_t caller, const struct stat& st);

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

}  // namespace bx::platform::door_parts
