#include "platform/sys/flush.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

#include "platform/sys/unique_fd.h"

namespace bx::platform {

namespace {

// The disk that a test stands in, if any.
std::atomic<const FlushStandIn::Fsync*>& stand_in() {
  static std::atomic<const FlushStandIn::Fsync*> fsync{nullptr};
  return fsync;
}

}  // namespace

// ENOTSUP is EOPNOTSUPP on Linux.
bool cannot_flush(int errnum) { return errnum == EINVAL || errnum == EOPNOTSUPP; }

int flush_to_disk(int fd) {
  const FlushStandIn::Fsync* const test_disk = stand_in().load();
  if ((test_disk != nullptr ? (*test_disk)(fd) : ::fsync(fd)) == 0) return 0;
  const int errnum = errno;
  return cannot_flush(errnum) ? 0 : errnum;
}

int flush_to_disk(const Folder& folder) {
  // Opened anew for reading, because fsync refuses a descriptor opened with O_PATH.
  const UniqueFd fd(::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return errno;
  return flush_to_disk(fd.get());
}

FlushStandIn::FlushStandIn(Fsync fsync) : fsync_(std::move(fsync)) { stand_in().store(&fsync_); }

// Cleared before fsync_, which it points to, is destroyed.
FlushStandIn::~FlushStandIn() { stand_in().store(nullptr); }

}  // namespace bx::platform
