#pragma once
// Files that the program opens where they are and makes where they are missing (a log, the map
// list), made by the door and kept by the user whose folder holds them; and the folder that the
// program makes for its users to share.

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/sys/door.h"
#include "platform/sys/unique_fd.h"

namespace bx::platform {

// Opens the regular file at `place` as open_file does with O_CREAT (`flags` the access and
// O_TRUNC or O_APPEND as wanted; O_CREAT and O_EXCL are set here), making it with `mode` less the
// umask where it is missing. A file that this open made goes to the folder's owner
// (give_to_folder_owner), as every file that root makes in a user's folder: left root's, it would
// be refused at its next open, root's or the user's, since no walk steps from a user's folder
// into root's file. An existing file is written in place (and cut by O_TRUNC) only where it has
// no other name (a hard link) and is the caller's, or for root the folder owner's that root's new
// file goes to: anything else is refused by name (errno EPERM) and left as it is. Nothing, with
// `error` and errno, where it cannot be opened or given.
UniqueFd open_or_make(const Place& place, int flags, std::string& error, mode_t mode = 0666);

// A folder just made, held by its descriptor, and its status.
struct MadeFolder {
  UniqueFd fd;
  struct stat status;
};

// Makes the folder `name` in `folder` with exactly `mode`, whatever the umask: made for its
// owner alone, so that nothing can come into it before its mode is set, then held without
// following a link and set to `mode` through that descriptor. What the name holds then is
// answered; a folder of another owner's that took its place meanwhile keeps its mode (the
// caller tells it by `status.st_uid`). Nothing, with errno, where no folder can be made there
// (EEXIST where something stands) or what stands cannot be held.
std::optional<MadeFolder> make_folder_with_mode(const Folder& folder, std::string_view name, mode_t mode);

// Opens the folder `name` in `folder` (a link there judged and followed), making it where it is
// missing as a folder that users share, each keeping a folder of his own in it: with the sticky
// bit, so that no one can rename or remove what is not his (without it another user could move a
// user's folder aside and put his own in its place), writable by the group where `folder` is a
// group folder (set-group-ID: 3775), else by everyone (1777, as /tmp). A folder that stands is
// taken as it is. Nothing, with `error` and errno, where it cannot be made or opened.
std::optional<Folder> shared_folder_at(const Folder& folder, std::string_view name, std::string& error);

}  // namespace bx::platform
