#include "support/mounted_file_system.h"

#include "support/mount_namespace.h"
#include "support/processes.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bx::test {

namespace fs = std::filesystem;

namespace {

// Makes the test process's mounts its own, once: a mount namespace of its own whose mounts reach
// no one else (the root made private), so that what a test mounts goes with the process whatever
// ends it. Where that cannot be had, the mounts are made where the process stands, and unmounted by
// the objects that made them.
void own_mounts_once() {
  static const bool own = own_mounts();
  static_cast<void>(own);
}

// The package that brings a program the tests run (scripts/deps.sh installs them).
const char* package_of(const std::string& program) {
  if (program == "mkfs.btrfs") return "btrfs-progs";
  if (program == "mkfs.xfs") return "xfsprogs";
  if (program == "mkfs.vfat") return "dosfstools";
  if (program == "fusefat") return "fusefat";
  if (program == "mkfs.ext4") return "e2fsprogs";
  return "util-linux";
}

// Why a test cannot have a file system whose program is missing.
std::string missing(const std::string& program) {
  return program + " is missing (Debian package " + package_of(program) + ")";
}

void unmount(const fs::path& point) {
  if (::umount2(point.c_str(), 0) != 0) ::umount2(point.c_str(), MNT_DETACH);
}

}  // namespace

const char* name_of(FileSystem kind) {
  switch (kind) {
    case FileSystem::Ext4:
      return "Ext4";
    case FileSystem::Btrfs:
      return "Btrfs";
    case FileSystem::Xfs:
      return "Xfs";
    case FileSystem::Tmpfs:
      return "Tmpfs";
    case FileSystem::Overlay:
      return "Overlay";
    case FileSystem::FuseVfat:
      return "FuseVfat";
  }
  return "?";
}

MountedFileSystem::MountedFileSystem(FileSystem kind) : kind_(kind), point_(base_.path() / "mounted") {
  if (::geteuid() != 0) {
    failed("only root may mount a file system");
    return;
  }
  own_mounts_once();
  ::chmod(base_.path().c_str(), 0755);
  switch (kind) {
    case FileSystem::Ext4:
      mounted_ = mount_image("ext4", {"mkfs.ext4", "-q", "-F"}, point_);
      break;
    case FileSystem::Btrfs:
      mounted_ = mount_image("btrfs", {"mkfs.btrfs", "-q", "-f"}, point_);
      break;
    case FileSystem::Xfs:
      mounted_ = mount_image("xfs", {"mkfs.xfs", "-q", "-f"}, point_);
      break;
    case FileSystem::Tmpfs:
      ::mkdir(point_.c_str(), 0755);
      if (::mount("tmpfs", point_.c_str(), "tmpfs", 0, "mode=0755") != 0)
        failed(std::string("the kernel mounts no tmpfs here: ") + std::strerror(errno));
      else
        mounted_ = true;
      break;
    case FileSystem::Overlay:
      mount_overlay();
      break;
    case FileSystem::FuseVfat:
      mount_fuse_vfat();
      break;
  }
}

MountedFileSystem::~MountedFileSystem() {
  if (mounted_) unmount(point_);
  if (!layers_.empty()) unmount(layers_);
  if (!lower_.empty()) unmount(lower_);
}

bool MountedFileSystem::failed(std::string why) {
  unavailable_ = std::string(name_of(kind_)) + ": " + std::move(why);
  return false;
}

// Makes a sparse image file of `megabytes` at `image`, holding only what is written, and a file
// system in it with `make` (a command, the image's path put after its arguments).
bool MountedFileSystem::make_image(const fs::path& image, int megabytes, std::vector<std::string> make) {
  const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(megabytes) << 20) != 0) {
    if (fd >= 0) ::close(fd);
    return failed("no image file: " + std::string(std::strerror(errno)));
  }
  ::close(fd);
  const std::string program = make[0];
  make.push_back(image.string());
  std::string said;
  const int made = run_program(make, &said);
  if (made == 127) return failed(missing(program));
  if (made != 0) return failed(program + " failed: " + said);
  return true;
}

// Makes a file system of `type` on an image of its own with `make` and mounts it (a loop mount)
// at `point`.
bool MountedFileSystem::mount_image(const std::string& type, const std::vector<std::string>& make,
                                    const fs::path& point) {
  // xfs asks for 300 MB at least.
  const fs::path image = base_.path() / (type + ".img");
  if (!make_image(image, 320, make)) return false;
  ::mkdir(point.c_str(), 0755);
  std::string said;
  if (run_program({"mount", "-o", "loop", image.string(), point.string()}, &said) != 0)
    return failed("the kernel does not mount " + type + " here: " + said);
  ::chmod(point.c_str(), 0755);
  return true;
}

bool MountedFileSystem::mount_overlay() {
  lower_ = base_.path() / "lower";
  if (!mount_image("ext4", {"mkfs.ext4", "-q", "-F"}, lower_)) {
    lower_.clear();
    return false;
  }
  layers_ = base_.path() / "layers";
  ::mkdir(layers_.c_str(), 0755);
  if (::mount("tmpfs", layers_.c_str(), "tmpfs", 0, "mode=0755") != 0) {
    layers_.clear();
    return failed(std::string("the kernel mounts no tmpfs here: ") + std::strerror(errno));
  }
  const fs::path upper = layers_ / "upper", work = layers_ / "work";
  ::mkdir(upper.c_str(), 0755);
  ::mkdir(work.c_str(), 0755);
  ::mkdir(point_.c_str(), 0755);
  const std::string options = "lowerdir=" + lower_.string() + ",upperdir=" + upper.string() + ",workdir=" + work.string();
  if (::mount("overlay", point_.c_str(), "overlay", 0, options.c_str()) != 0)
    return failed(std::string("the kernel mounts no overlayfs here: ") + std::strerror(errno));
  mounted_ = true;
  return true;
}

bool MountedFileSystem::mount_fuse_vfat() {
  const fs::path image = base_.path() / "vfat.img";
  if (!make_image(image, 64, {"mkfs.vfat"})) return false;
  ::mkdir(point_.c_str(), 0755);
  std::string said;
  // fusefat goes into the background once the file system is mounted, and ends when it is
  // unmounted. Every file and folder shows root's and mode 0711: other users may pass through its
  // folders but read nothing (the system judges by those modes).
  const int mounted =
      run_program({"fusefat", "-o", "rw+,allow_other,default_permissions,umask=0066", image.string(), point_.string()}, &said);
  if (mounted == 127) return failed(missing("fusefat"));
  if (mounted != 0) return failed("fusefat does not mount here: " + said);
  mounted_ = true;
  return true;
}

}  // namespace bx::test
