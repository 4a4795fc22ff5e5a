/*
 * Blocks the removal of one file in a way chosen once by the constructor; error_ holds both the
 * errno that a removal then gives and the record of what the destructor has to undo, with 0 for
 * nothing.
 */
#include "support/unremovable.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace bx::test {

Unremovable::Unremovable(std::filesystem::path file) : file_(std::move(file)) {
  if (::geteuid() != 0) {
    if (::chmod(file_.parent_path().c_str(), 0555) == 0) error_ = EACCES;
    return;
  }
  if (set_immutable(true)) error_ = EPERM;
}

Unremovable::~Unremovable() {
  if (error_ == EACCES) ::chmod(file_.parent_path().c_str(), 0755);
  if (error_ == EPERM) set_immutable(false);
}

bool Unremovable::set_immutable(bool on) const {
  const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The present flags are read first, so that the file's other attributes survive the change.
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

}  // namespace bx::test
