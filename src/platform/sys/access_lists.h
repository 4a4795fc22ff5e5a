#pragma once
// POSIX access control lists of files and folders, as the system keeps them: in the extended
// attributes system.posix_acl_access (who may do what with the file itself) and, on a folder,
// system.posix_acl_default (the list that every file and folder made in it takes as its own).
// A list holds the owner's, the owning group's and everyone's entries, which the mode shows, and
// may hold entries of named users and groups; where it does, a mask entry limits what those and
// the owning group may do, and the mode's group bits show the mask. Read and changed through a
// descriptor held, never through a name.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bx::platform {

struct AccessEntry {
  enum class Tag : std::uint16_t {
    Owner = 0x01,       // user::
    User = 0x02,        // user:NAME:
    OwningGroup = 0x04, // group::
    Group = 0x08,       // group:NAME:
    Mask = 0x10,        // mask::
    Everyone = 0x20,    // other::
  };
  Tag tag = Tag::Owner;
  unsigned rights = 0;  // 4 read, 2 write, 1 execute
  unsigned id = 0;      // the user or group of a named entry
};

enum class AccessListKind { Access, Default };

// The entries of a list as the system stores them (a version word, then eight bytes an entry);
// nothing where the bytes are no such list.
std::optional<std::vector<AccessEntry>> parse_access_list(const std::string& bytes);

// The list of the open file or folder `fd` (any descriptor, O_PATH included: that one is read
// through /proc/self/fd, or, without /proc, through a descriptor of the folder opened for
// reading). Empty where it has none (the mode tells all) or its file system keeps none; nothing,
// errno set, where it cannot be read.
std::optional<std::vector<AccessEntry>> read_access_list(int fd, AccessListKind kind);

// Takes away the access list of what the caller has just made (`fd` open for reading or
// writing, not O_PATH), and its default list where `folder`, so that its mode, set next, says
// all who may use it: a default list of the folder it was made in gives it entries of its own
// (another user's right to write, say) that its mode does not show, and its mode then did not
// heed the umask. Nothing to do where there is none or the file system keeps none; `dropped`,
// where given, tells whether there was a list. False with errno where the system refused.
bool drop_access_lists(int fd, bool folder, bool* dropped = nullptr);

}  // namespace bx::platform
