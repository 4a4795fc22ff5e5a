#pragma once
// The one way to files and folders. A path is walked one component at a time: each folder is
// opened without following a link (O_PATH|O_NOFOLLOW) and held by its descriptor, and every step
// of the walk is judged before it is taken. Every later step works relative to the held folder
// (openat, mkdirat, renameat2, unlinkat, fstatat without following), and what is read, written or
// kept is what was opened, never the name looked up again.
//
// Two rules judge the steps.
//
// Owners: from a folder or link of a user other than root and the caller, a walk never steps
// into something that another user owns: a folder on the way, the parent (".."), the start of a
// link's target ("/" for an absolute one, else its first name) and the file finally opened. This
// is systemd's chase() with CHASE_SAFE (its unsafe_transition: a step from root's is free, any
// other stays with one owner), with the caller's own steps free as well, so that the user's own
// links into other users' data keep working. So another user's folder can lead only to that
// user's own things: their links to root's or the caller's files, a folder of theirs renamed into
// a shared folder in place of one of the caller's, or a home folder set inside theirs, reach
// nothing of anyone else's. chase() starts every walk at "/"; a relative path here starts at the
// working folder, stepping from its owner.
//
// Links: a link is followed only where no one but the caller or its folder's owner can have put
// it there: the link belongs to the caller, or no one but its folder's owner may write that
// folder, or the link's owner owns that folder (and then the owner rule holds it to that owner's
// things). This is the system's fs.protected_symlinks rule, which covers only world-writable
// sticky folders, widened to every folder that others may write (a group folder, 2775, has no
// protection from the system).
//
// The user's own folders are stricter still, as OpenSSH's StrictModes: every folder on the way
// from "/" must belong to root or the user, and others may write it only where the sticky bit
// keeps them from moving what is not theirs (/tmp); every link on the way must be root's or the
// user's; and the folder itself must belong to the user with no one else allowed to write it. A
// group counts as the user's own when it holds no one but the user (as a umask of 002 with a
// private group gives): no other member and no other user with it as primary group, as Debian's
// OpenSSH allows. The system would let the program use any folder it may write.
//
// A walk is made once: a folder reached by an absolute path without a link or ".." is remembered
// (by path, device and inode, for the caller who walked; a few dozen of them), and a later walk
// through that path asks the kernel to resolve it again without following any link (openat2 with
// RESOLVE_NO_SYMLINKS), and starts there where it leads to the very folder judged before. So a
// remembered path never reaches anything that a whole walk did not reach and judge: the folders
// above may have changed meanwhile (a folder can be moved under another), but the walk goes on in
// the same folder, whose status is read again, and judges the rest of the path, the file at its
// end above all, every time. Whatever makes the path lead to another folder is walked and judged
// anew.
//
// Only regular files are opened as files: a pipe, socket, device or folder in a file's place is
// refused by name with one wording, before it is opened for reading or writing (a pipe would
// block, a device may act on its opening). The name is held first (O_PATH) and the very file held
// is opened through /proc/self/fd; where /proc is missing (a container, a chroot) the name is
// opened without following a link and without waiting, and kept only when it is the file held.
#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/access_lists.h"
#include "platform/sys/unique_fd.h"

namespace bx::platform {

// A folder held open by its descriptor (O_PATH), with how it was reached (for messages only:
// nothing goes through that path again; the text is made only when a message needs it) and its
// status when it was opened. Copies share the descriptor.
class Folder {
 public:
  int fd() const { return held_->fd.get(); }
  // The path it was reached by, for messages.
  std::filesystem::path path() const;
  const struct stat& status() const { return held_->status; }
  // Whether users other than its owner and root may write it, or what is made in it: group or
  // others write permission, or an entry of its access lists (other_writer). Read once, when first
  // asked.
  bool writable_by_others() const;
  // The path of `name` in this folder, for messages.
  std::filesystem::path path_of(std::string_view name) const;

  // Its own name in the folder it was reached from ("/" for the root, empty for the working
  // folder): the last part of the path it was reached by.
  std::string name() const;

  // Takes over an open descriptor of a folder (-1 fails); the status is read from it. Nothing,
  // errno set, when it is no folder.
  static std::optional<Folder> hold(UniqueFd fd, std::filesystem::path path);
  // The same for a folder reached as `name` in `parent` (".." for its parent).
  static std::optional<Folder> hold_at(UniqueFd fd, const Folder& parent, std::string_view name);

 private:
  // How a folder was reached: the route to its parent and its own name, or a whole path (whose
  // last part is its name).
  struct Route {
    std::shared_ptr<const Route> parent;
    std::string part;
  };
  struct Held {
    UniqueFd fd;
    std::shared_ptr<const Route> route;
    struct stat status {};
    // writable_by_others, once asked: -1 not yet, else 0 or 1.
    mutable std::atomic<signed char> others_write{-1};
  };
  explicit Folder(std::shared_ptr<const Held> held) : held_(std::move(held)) {}
  static std::optional<Folder> hold(UniqueFd fd, std::shared_ptr<const Route> route);
  static std::filesystem::path route_path(const Route& route);
  std::shared_ptr<const Held> held_;
};

// A name in a held folder: where a file is, will be made or is replaced.
struct Place {
  Folder folder;
  std::string name;  // one component, as the file system spells it
  // The owner of what led to the name: its folder, or the link whose target named it. What is
  // found there is entered or opened only where the owner rule lets the walk step into it.
  uid_t from = folder.status().st_uid;
  bool from_link = false;
  // The path ended in "/": only a folder may stand here (a file is refused, as the system does).
  bool folder_only = false;
  std::filesystem::path path() const { return folder.path_of(name); }
};

// Whether a link at the end of a path is followed (judged by the rule) or is the place itself
// (a lock file's name, a name that is removed).
enum class LastLink { Follow, Keep };

// Finds where `path` leads: its folders walked and judged, and its last component followed as
// `last` says (a missing last component is a place too: where a file will be made). Nothing when
// a link is refused, the chain loops (more than 40 links), a folder of the path is missing or is
// no folder, or cannot be entered; `error` then names what failed and why (CP1252), errno is set
// (ENOENT, ENOTDIR, ELOOP, EACCES, ...).
// `status`, where given, receives the status of the name at the end as the walk found it (a link
// there that was not followed is itself; st_mode 0 where nothing stands).
std::optional<Place> find_place(const std::filesystem::path& path, LastLink last, std::string& error,
                                struct stat* status = nullptr);
// The same for a name in a folder held already.
std::optional<Place> find_place(const Folder& folder, std::string_view name, LastLink last, std::string& error,
                                struct stat* status = nullptr);
// Opens the folder `path` leads to, walked and judged as find_place does.
std::optional<Folder> open_folder(const std::filesystem::path& path, std::string& error);
// Opens the folder `name` in `folder` (a link judged and followed).
std::optional<Folder> open_folder_at(const Folder& folder, std::string_view name, std::string& error);
// Opens the folder `path` leads to, making the missing folders on the way with `mode` (less the
// umask), each with mkdirat in the folder before it. Something in the way that is no folder is
// named.
std::optional<Folder> make_folders(const std::filesystem::path& path, mode_t mode, std::string& error);
// Makes the folder `name` in `folder` when it is missing (mode less the umask) and opens it.
std::optional<Folder> make_folder_at(const Folder& folder, std::string_view name, mode_t mode, std::string& error);

// Whether the group `gid` holds no one but the user `uid`: it is his primary group and named
// like him (the private group that useradd makes), no entry of the group database for that
// number (each one, not only the first) names another member, and no other user has it as
// primary group. Such a group counts as the user's own (as a umask of 002 leaves folders
// writable by it), as Debian's OpenSSH allows.
bool group_holds_only(gid_t gid, uid_t uid);

// A way for someone besides a folder's owner to write it, or what is made in it.
struct OtherWriter {
  enum class Kind {
    Everyone,  // others' write permission, or an "other" entry of the default list
    Group,     // the owning group's, or a named group's entry
    User,      // a named user's entry
    Unknown,   // the access lists could not be read (`error`): someone might
  };
  Kind kind = Kind::Everyone;
  unsigned id = 0;  // the group or the user
  // The access list's entry that grants it, where one does (with the rights it holds); `list`
  // says which: the default list grants it in every file and folder made in the folder.
  std::optional<AccessEntry> entry;
  AccessListKind list = AccessListKind::Access;
  int error = 0;
};

// Who besides the owner of `folder` and root (and `user`, whose own folder it is to be: a group
// that holds no one but `user` counts as his, group_holds_only) may write it, or what is made in
// it, the first found: everyone's write permission; the owning group's, or, where an access list
// holds entries of named users or groups (its mask then shows in the mode's group bits), each
// entry with the write right that the mask lets through; and the entries of its default list,
// which every file and folder made in it takes as its own access list (where the umask does not
// count), masked by that list's mask. With `made_only`, the default list alone (what the sticky
// bit does not cover: it keeps others from what stands in the folder, not from what is made in it
// later). Nothing where no one else may. An access list that cannot be read is a way too.
std::optional<OtherWriter> other_writer(const Folder& folder, std::optional<uid_t> user = std::nullopt,
                                        bool made_only = false);
// The other writer in words, for a message about the folder: "Benutzer „anna“ darf in ihn
// schreiben (ACL-Eintrag user:anna:rwx)", "… darf in alles schreiben, was darin neu angelegt
// wird (Standard-ACL-Eintrag default:user:anna:rwx)", "jeder Benutzer darf in ihn schreiben".
std::string other_writer_text(const OtherWriter& writer);
// The other writer in words after `joint` (", und", ", aber"), for a message that names the
// folder's owner first: "…, und auch Benutzer „anna“ darf in ihn schreiben (ACL-Eintrag …)"; an
// access list that cannot be read without "auch" ("…, und es lässt sich nicht sagen, …").
std::string also_writes_text(const OtherWriter& writer, const char* joint);
// What takes that way away, as a command on `folder`: "setfacl -x u:anna /srv/karten",
// "chmod g-w /srv/karten"; empty where none can be named.
std::string other_writer_remedy(const OtherWriter& writer, const std::filesystem::path& folder);

// Why `folder` is not the caller's own: it belongs to another user, or others may write it
// (a group of the caller's alone excepted; other_writer). The whole message names the folder, its
// owner and mode, who else may write it (an access list's entry by name), and what to do. Nothing
// when it is the caller's own.
std::optional<std::string> not_own_folder(const Folder& folder);
// Opens a folder of the caller's own, made where missing (`mode` less the umask): every folder
// and link of the path is judged as find_place does, and more strictly (the user's own folders
// above): each folder on the way from "/" belongs to root or the caller and no one else may write
// it unless the sticky bit is set, each link on the way is root's or the caller's, and the
// last is the caller's own (not_own_folder). Nothing, with the reason, otherwise; `refused` (where
// given) tells whether the folder stands but is refused by these rules (errno EACCES), rather than
// could not be made or reached.
std::optional<Folder> own_folder(const std::filesystem::path& path, std::string& error, mode_t mode = 0755,
                                 bool* refused = nullptr);
// Whether a file or folder with status `st` in `folder` may be taken for the program's own: it is
// the caller's, or its folder's owner's.
bool made_by_caller_or_owner(const struct stat& st, const Folder& folder);
// Why the file or folder with status `st`, named `path`, is not taken for the program's own in
// its folder: it belongs to another user than the caller or the folder's owner. Nothing otherwise.
std::optional<std::string> not_own_file(const std::filesystem::path& path, const struct stat& st, const Folder& folder);

// Gives a file or folder that the caller has just made in `folder` (held by `fd`, any kind of
// descriptor, O_PATH included) to the folder's owner, where the caller is root and that owner
// another user: what root makes in a user's folder is the user's, as every walk of that user's,
// and of root's, steps from the folder into nothing of another owner. The group stays. Nothing
// to do for a folder of the caller's or of root's. False with errno where the change failed.
bool give_to_folder_owner(int fd, const Folder& folder);
// The user whose a file or folder that the caller makes in `folder` is once given: the folder's
// owner where the caller is root and that owner another user, else the caller.
uid_t owner_of_new(const Folder& folder);

// Makes the folder `name` in `folder` and holds it from the make on. It is made 0700 (mkdirat),
// so that no one else can put anything into it, opened without following a link, and taken only
// where the descriptor shows the very folder just made: the caller's, no one else allowed in,
// empty (as the folder reads, whatever its link count), and born no earlier than the make began.
// Only then are the access lists that it took from `folder`'s default list taken away
// (drop_access_lists), its mode set to `mode` (whatever the umask; a set-group-ID bit that `folder`
// passed on goes) and it given to the folder's owner (give_to_folder_owner), all through that
// descriptor: the mode says all who may use it. `made`, where given,
// is called between the make and the hold (tests race the hold there). Nothing, with `error`
// naming the folder and errno, where it could not be made (EEXIST: a name in the way) or where
// something else stood at the name by the hold (EEXIST: named with its owner and mode, and left as
// it is).
std::optional<Folder> make_held_folder(const Folder& folder, std::string_view name, mode_t mode, std::string& error,
                                       const std::function<void()>& made = {});
// Whether the name at `place` (not followed) leads to the held `folder` (the same device and
// inode): after a rename, a held folder's new name is taken for it only where this holds.
bool leads_to(const Place& place, const Folder& folder);

// The status of the name itself (a link not followed); nothing (errno set) where it is missing.
std::optional<struct stat> look(const Place& place);
// The one wording for something in a file's place that is no regular file: "<path>: keine
// gewöhnliche Datei (Ordner)" and the like, naming the kind.
std::string no_regular_file(const std::filesystem::path& path, mode_t mode);
// What a thing of file mode `mode` is, as a message names it: "eine Pipe", "eine symbolische
// Verknüpfung", "ein Ordner", ...
std::string kind_text(mode_t mode);

// Opens the regular file at `place` (its name not followed: find_place judged the links) with
// `flags` (O_RDONLY, O_WRONLY or O_RDWR, and O_CREAT, O_EXCL, O_TRUNC, O_APPEND, O_NONBLOCK as
// wanted; new files get `mode` less the umask). Something else in its place is refused without
// opening it for reading or writing (errno EINVAL, or EISDIR for a folder; error as
// no_regular_file), and so is a file that the owner rule keeps the walk from stepping into
// (errno EACCES, see step_refusal); a place that a path ending in "/" named is refused as the
// system does (ENOTDIR, EISDIR). Nothing that stands in the place is ever waited on. The
// descriptor is close-on-exec, and blocking unless O_NONBLOCK was asked for. `status`, where
// given, receives the status of the file opened.
UniqueFd open_file(const Place& place, int flags, std::string& error, mode_t mode = 0666,
                   struct stat* status = nullptr);
// The same for a path (walked and judged by find_place, the last link followed by the rule).
UniqueFd open_file(const std::filesystem::path& path, int flags, std::string& error, mode_t mode = 0666,
                   struct stat* status = nullptr);
// The status of an open file; false with errno on failure.
bool status_of(int fd, struct stat& st);
// Whether two statuses are of one file or folder (the same device and inode).
inline bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
// Opens for reading or writing (`flags` as open_file takes them, without O_CREAT and O_EXCL) the
// regular file that `held` holds (an O_PATH descriptor of the name at `place`, whose status the
// caller judged as `judged`): the very file held, never anything that came into its place since
// (errno EAGAIN then). O_TRUNC takes effect only once it is shown to be that file. `status`, where
// given, receives the status of the file opened.
UniqueFd reopen_held(int held, const struct stat& judged, const Place& place, int flags,
                     struct stat* status = nullptr);
// Why the walk may not step from what led to `place` into the thing of `owner`'s found there (the
// owner rule above); nothing when it may.
std::optional<std::string> step_refusal(const Place& place, uid_t owner);

// The names in `folder` (without "." and ".."), as the folder lists them; nothing on failure
// (errno set).
std::optional<std::vector<std::string>> list_folder(const Folder& folder);
// The name in `folder` that equals `name` without regard to CP1252 case, an exact match first, as
// the folder spells it; nothing when there is none.
std::optional<std::string> find_name_nocase(const Folder& folder, std::string_view name);

// Renames within or between held folders, never replacing: a name in the way fails with EEXIST.
bool rename_noreplace(const Place& from, const Place& to);
// Renames, replacing what is at `to` (for the atomic replacement of a file the caller judged).
bool rename_replacing(const Place& from, const Place& to);
// Removes a file (not a folder) or a folder (empty) at `place`; false with errno.
bool remove_file(const Place& place);
bool remove_folder(const Place& place);
// Flushes a folder's entries to disk (renames, removals) under the program's one flush rule
// (flush.h); for the callers, whose change stands already, a failure is no more than a lost flush.
void sync_folder(const Folder& folder);
// The same for a folder by its path (opened through the door).
void sync_folder(const std::filesystem::path& folder);
// The folder that holds `file`: its parent path, or "." for a bare file name.
std::filesystem::path folder_of(const std::filesystem::path& file);

// A user as a message names him: "Benutzer „name“", or "Benutzer Nr. <uid>" without a name.
std::string user_text(uid_t uid);
// A group as a message names it: "Gruppe „name“", or "Gruppe Nr. <gid>" without a name.
std::string group_text(gid_t gid);
// Permissions as a message writes them: "0644".
std::string mode_text(mode_t mode);
// Why a file could not be made in `folder` when that failed with `errnum`: "der Ordner … ist
// nicht beschreibbar (...)" where the caller may not write it; nothing for another cause.
std::optional<std::string> folder_not_writable(const Folder& folder, int errnum);

}  // namespace bx::platform
