#pragma once
// The mount that holds a file or folder, as the system lists it in /proc/self/mountinfo: its
// file system's device (the number by which the system's list of held locks, /proc/locks, names
// its files, which stat shows otherwise on some file systems: btrfs gives each subvolume a number
// of its own, overlayfs the number of the layer a file lies in), its type and where it is mounted.
// And the file systems on which the program cannot show what is its own: those that keep no owners
// and permissions of their files (FAT and the like, also through FUSE).

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sys/door.h"

namespace bx::platform {

struct Mount {
  // The device of its file system ("major:minor" in the list), as /proc/locks names it.
  dev_t device = 0;
  // The type as the system lists it: "ext4", "btrfs", "overlay", "fuse.fusefat", ...
  std::string type;
  // Where it is mounted (for messages).
  std::filesystem::path point;
};

// The mount of `name` in `folder` (not followed; empty for the folder itself); nothing where the
// system does not tell it (statx without the mount's number, no /proc).
std::optional<Mount> mount_of(const Folder& folder, std::string_view name = {});

// The mount of `folder`, where its file system is one that keeps no owners and permissions of its
// own: FAT (vfat, msdos), exFAT and NTFS of the kernel's, and FAT through FUSE (fusefat). There
// every file shows the owner and mode that the mount gives all, a change of them fails or is
// dropped, and no one can be kept from writing what the program made; nothing elsewhere.
std::optional<Mount> file_system_without_modes(const Folder& folder);

// Reads the whole of a small file of the system's (under /proc, whose files show no size) through
// the door; nothing where that failed.
std::optional<std::string> read_system_file(const std::filesystem::path& path);
// The same for such a file already open as `fd`, read from where it stands to its end.
std::optional<std::string> read_to_end(int fd);

}  // namespace bx::platform
