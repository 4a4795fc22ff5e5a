#pragma once
// The one way to files and folders. A path is walked one component at a time: each folder is
// opened without following a link (O_PATH|O_NOFOLLOW) and held by its descriptor, and every link
// met on the way, in a folder of the path as at its end, is judged by one rule before it is
// followed. Every later step works relative to the held folder (openat, mkdirat, renameat2,
// unlinkat, fstatat without following), and what is read, written or kept is what was opened,
// never the name looked up again.
//
// The rule for a link: it is followed where no one but the caller or its folder's owner can have
// put it there, as systemd's chase() does with CHASE_SAFE: the link belongs to the caller, or no
// one but its folder's owner may write that folder, or the link's owner owns that folder. This is
// stricter than the system, which follows any link; the sticky bit's protection of links
// (fs.protected_symlinks) only covers world-writable sticky folders, and a group folder (2775)
// has none.
//
// The user's own folders are stricter still, as OpenSSH's StrictModes: a folder is the user's
// only when it belongs to the user and no one else may write it; a group that holds no one but
// the user (as a umask of 002 with a private group gives) counts as the user's, as Debian's
// OpenSSH allows. The system would let the program use any folder it may write.
//
// Only regular files are opened as files: a pipe, socket, device or folder in a file's place is
// refused by name with one wording, before it is opened for reading or writing (a pipe would
// block, a device may act on its opening).
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/unique_fd.h"

namespace bx::platform {

// A folder held open by its descriptor (O_PATH), with the path it was reached by (for messages
// only: nothing goes through that path again) and its status when it was opened. Copies share
// the descriptor.
class Folder {
 public:
  int fd() const { return held_->fd.get(); }
  const std::filesystem::path& path() const { return held_->path; }
  const struct stat& status() const { return held_->status; }
  // Whether users other than its owner may write it (group or others write permission).
  bool writable_by_others() const { return (status().st_mode & (S_IWGRP | S_IWOTH)) != 0; }
  // The path of `name` in this folder, for messages.
  std::filesystem::path path_of(std::string_view name) const;

  // Takes over an open descriptor of a folder (-1 fails); the status is read from it.
  static std::optional<Folder> hold(UniqueFd fd, std::filesystem::path path);

 private:
  struct Held {
    UniqueFd fd;
    std::filesystem::path path;
    struct stat status {};
  };
  explicit Folder(std::shared_ptr<const Held> held) : held_(std::move(held)) {}
  std::shared_ptr<const Held> held_;
};

// A name in a held folder: where a file is, will be made or is replaced.
struct Place {
  Folder folder;
  std::string name;  // one component, as the file system spells it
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
std::optional<Place> find_place(const std::filesystem::path& path, LastLink last, std::string& error);
// The same for a name in a folder held already.
std::optional<Place> find_place(const Folder& folder, std::string_view name, LastLink last, std::string& error);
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

// Why `folder` is not the caller's own: it belongs to another user, or others may write it
// (a group of the caller's alone excepted). The whole message names the folder, its owner and
// mode, and what to do. Nothing when it is the caller's own.
std::optional<std::string> not_own_folder(const Folder& folder);
// Opens a folder of the caller's own (made where missing, 0755 less the umask): every folder of
// the path is judged as find_place does, and the last must be the caller's own (not_own_folder).
std::optional<Folder> own_folder(const std::filesystem::path& path, std::string& error);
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
// The same for the name `place` in its held folder (not followed).
bool give_to_folder_owner(const Place& place);

// The status of the name itself (a link not followed); nothing (errno set) where it is missing.
std::optional<struct stat> look(const Place& place);
// The one wording for something in a file's place that is no regular file: "<path>: keine
// gewöhnliche Datei (Ordner)" and the like, naming the kind.
std::string no_regular_file(const std::filesystem::path& path, mode_t mode);

// Opens the regular file at `place` (its name not followed: find_place judged the links) with
// `flags` (O_RDONLY, O_WRONLY or O_RDWR, and O_CREAT, O_EXCL, O_TRUNC, O_APPEND as wanted; new
// files get `mode` less the umask). Something else in its place is refused without opening it
// for reading or writing (errno EINVAL, error as no_regular_file). The descriptor is
// close-on-exec and blocking.
UniqueFd open_file(const Place& place, int flags, std::string& error, mode_t mode = 0666);
// The same for a path (walked and judged by find_place, the last link followed by the rule).
UniqueFd open_file(const std::filesystem::path& path, int flags, std::string& error, mode_t mode = 0666);
// The status of an open file; false with errno on failure.
bool status_of(int fd, struct stat& st);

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
// Removes the folder `place` with everything in it, nothing followed; false with errno.
bool remove_tree(const Place& place);
// Flushes a folder's entries to disk (renames, removals); a file system that cannot is no failure.
void sync_folder(const Folder& folder);
// The same for a folder by its path (opened through the door).
void sync_folder(const std::filesystem::path& folder);
// The folder that holds `file`: its parent path, or "." for a bare file name.
std::filesystem::path folder_of(const std::filesystem::path& file);

// A user as a message names him: "Benutzer „name“", or "Benutzer Nr. <uid>" without a name.
std::string user_text(uid_t uid);
// Why a file could not be made in `folder` when that failed with `errnum`: "der Ordner … ist
// nicht beschreibbar (...)" where the caller may not write it; nothing for another cause.
std::optional<std::string> folder_not_writable(const Folder& folder, int errnum);

}  // namespace bx::platform
