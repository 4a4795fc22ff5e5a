#include "platform/sys/removal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;

namespace {

// How the folder removed is held: not read, and a link in its place not followed.
constexpr int kHoldFolder = O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC;
// How each entry of a folder is held before it is judged: whatever it is, a link as itself.
constexpr int kHoldEntry = O_PATH | O_NOFOLLOW | O_CLOEXEC;

// The deepest a tree may go below the folder removed; the program's own folders hold files only.
constexpr int kDeepest = 64;

// One removal of a tree of one owner's: first a look at all of it, then its removal.
class OwnRemoval {
 public:
  OwnRemoval(const Folder& top, std::string& error, bool* refused, const BeforeEnter& before_enter = {})
      : top_(top), owner_(top.status().st_uid), error_(error), refused_(refused), before_enter_(before_enter) {
    if (refused_ != nullptr) *refused_ = false;
  }

  // Whether every folder below `folder` is the owner's (each entered to look).
  bool survey(const Folder& folder, int depth) {
    return each_entry(folder, depth, [&](const std::string&, std::optional<Folder> sub) {
      return !sub || survey(*sub, depth + 1);
    });
  }

  // Removes everything below `folder`, each owner looked at again; the top folder's entry `last`
  // goes once everything else is gone.
  bool clear(const Folder& folder, int depth, std::string_view last = {}) {
    const bool cleared = each_entry(folder, depth, [&](const std::string& name, std::optional<Folder> sub) {
      if (!last.empty() && name == last) return true;
      if (!sub) return ::unlinkat(folder.fd(), name.c_str(), 0) == 0 || fail(folder.path_of(name));
      return clear(*sub, depth + 1) && remove_name(*sub, Place{folder, name});
    });
    if (!cleared || last.empty()) return cleared;
    const std::string name(last);
    return ::unlinkat(folder.fd(), name.c_str(), 0) == 0 || errno == ENOENT || fail(folder.path_of(name));
  }

  // Removes the name `place` of the emptied `folder` where it still leads there.
  bool remove_name(const Folder& folder, const Place& place) {
    struct stat now {};
    if (::fstatat(place.folder.fd(), place.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT || fail(place.path());
    if (!same_file(now, folder.status())) {
      error_ = path_text(place.path()) + std::string(": wurde während des Löschens durch etwas anderes ersetzt, das "
                                                     "bleibt"_cp);
      errno = EEXIST;
      return false;
    }
    return ::unlinkat(place.folder.fd(), place.name.c_str(), AT_REMOVEDIR) == 0 || fail(place.path());
  }

 private:
  // Calls `act` for each entry of `folder` while it succeeds, with the entry's name and, for a
  // folder, the folder held. Each entry is held first, a link as itself, and judged by what was
  // held: a folder is entered by that descriptor, never by its name again, so a link that takes
  // its place after the look leads nowhere. A folder of another owner stops it; an entry gone
  // meanwhile is passed over.
  template <class Act>
  bool each_entry(const Folder& folder, int depth, Act&& act) {
    if (depth > kDeepest) {
      errno = ELOOP;
      return fail(folder.path());
    }
    const auto names = list_folder(folder);
    if (!names) return fail(folder.path());
    for (const std::string& name : *names) {
      UniqueFd held(::openat(folder.fd(), name.c_str(), kHoldEntry));
      struct stat st {};
      if (!held || ::fstat(held.get(), &st) != 0) {
        if (errno == ENOENT) continue;
        return fail(folder.path_of(name));
      }
      std::optional<Folder> sub;
      if (S_ISDIR(st.st_mode)) {
        if (st.st_uid != owner_) return foreign(folder.path_of(name), st.st_uid);
        if (before_enter_) before_enter_(Place{folder, name});
        sub = Folder::hold_at(std::move(held), folder, name);
        if (!sub) return fail(folder.path_of(name));
      }
      if (!act(name, std::move(sub))) return false;
    }
    return true;
  }

  bool foreign(const std::filesystem::path& path, uid_t owner) {
    error_ = path_text(path) + std::string(" gehört "_cp) + user_text(owner) + ", nicht " + user_text(owner_) +
             std::string(" wie der Ordner "_cp) + path_text(top_.path()) +
             std::string(", und bleibt; nichts darin wird gelöscht. Abhilfe: es von dort wegnehmen (sein Eigentümer "
                         "oder root), dann erneut versuchen."_cp);
    errno = EPERM;
    if (refused_ != nullptr) *refused_ = true;
    return false;
  }

  bool fail(const std::filesystem::path& path) {
    const int e = errno;
    error_ = path_text(path) + ": " + error_text(e);
    errno = e;
    return false;
  }

  const Folder& top_;
  uid_t owner_;
  std::string& error_;
  bool* refused_;
  const BeforeEnter& before_enter_;
};

}  // namespace

bool remove_own_tree(const Folder& folder, const Place& place, std::string& error, bool* refused,
                     std::string_view last, const BeforeEnter& before_enter) {
  OwnRemoval removal(folder, error, refused, before_enter);
  return removal.survey(folder, 0) && removal.clear(folder, 0, last) && removal.remove_name(folder, place);
}

std::optional<std::string> not_own_tree(const Folder& folder) {
  std::string error;
  if (OwnRemoval(folder, error, nullptr).survey(folder, 0)) return std::nullopt;
  return error;
}

bool remove_own_tree(const Place& place, std::string& error, bool* refused) {
  if (refused != nullptr) *refused = false;
  UniqueFd fd(::openat(place.folder.fd(), place.name.c_str(), kHoldFolder));
  if (!fd && errno == ENOENT) return true;
  auto folder = fd ? Folder::hold_at(std::move(fd), place.folder, place.name) : std::nullopt;
  if (!folder) {
    const int e = errno == ELOOP ? ENOTDIR : errno;
    error = path_text(place.path()) + ": " + error_text(e);
    errno = e;
    return false;
  }
  return remove_own_tree(*folder, place, error, refused);
}

}  // namespace bx::platform
