#pragma once
// A file system of a given kind, mounted for a test: ext4, btrfs and xfs on an image of their own
// (a loop mount), a tmpfs, an overlayfs (its upper layer on a tmpfs, its lower one on an ext4
// image: two file systems, as a container's often are), and a FAT image through FUSE (fusefat),
// which keeps no owners and modes (everything there shows root's, mode 0711, and the system judges
// other users by that mode). Only root may mount; the mounts are made in a mount namespace
// of the test process's own (so they go with it, whatever ends it, and no one else sees them) and
// unmounted when the object goes.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/paths.h"

namespace bx::test {

enum class FileSystem { Ext4, Btrfs, Xfs, Tmpfs, Overlay, FuseVfat };

// Its name in test names and messages.
const char* name_of(FileSystem kind);
inline void PrintTo(FileSystem kind, std::ostream* out) { *out << name_of(kind); }

class MountedFileSystem {
 public:
  explicit MountedFileSystem(FileSystem kind);
  ~MountedFileSystem();
  MountedFileSystem(const MountedFileSystem&) = delete;
  MountedFileSystem& operator=(const MountedFileSystem&) = delete;

  // Why it could not be mounted here (no root, a tool missing, the kernel refused), for a skip;
  // empty where it is mounted.
  const std::string& unavailable() const { return unavailable_; }
  // Where it is mounted (a folder of root's, 0755).
  const std::filesystem::path& root() const { return point_; }

 private:
  bool make_image(const std::filesystem::path& image, int megabytes, std::vector<std::string> make);
  bool mount_image(const std::string& type, const std::vector<std::string>& make, const std::filesystem::path& point);
  bool mount_overlay();
  bool mount_fuse_vfat();
  bool failed(std::string why);

  FileSystem kind_;
  TempDir base_;
  std::filesystem::path point_;
  std::filesystem::path lower_;  // the overlay's lower layer's mount
  std::filesystem::path layers_;  // the overlay's tmpfs with its upper and work folders
  std::string unavailable_;
  bool mounted_ = false;
};

}  // namespace bx::test
