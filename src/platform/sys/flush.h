#pragma once
// Every flush to disk of the program goes through here, under one rule: a flush that fails is a
// failure of what relies on it (a disk's EIO, a full disk's ENOSPC, and any other error), but for
// a file system that cannot flush at all (EINVAL, ENOTSUP: a few network and FUSE file systems),
// which is taken as it is: the order of the writes is all that holds them there, as it is for
// every program on it.

#include <functional>

#include "platform/sys/door.h"

namespace bx::platform {

// Whether a flush that failed with `errnum` is a file system's that cannot flush at all.
bool cannot_flush(int errnum);

// Flushes an open file or folder to disk (fsync): 0 when it is there or the file system cannot
// flush at all, else the errno of the failure.
int flush_to_disk(int fd);
// The same for a folder's entries (renames, removals, new names in it).
int flush_to_disk(const Folder& folder);

// Stands a disk of the test's in for the system's fsync in every flush of the program (on every
// thread) while the object lives: `fsync` answers as fsync does (0, or -1 with errno). Only one
// at a time.
class FlushStandIn {
 public:
  using Fsync = std::function<int(int fd)>;
  explicit FlushStandIn(Fsync fsync);
  ~FlushStandIn();
  FlushStandIn(const FlushStandIn&) = delete;
  FlushStandIn& operator=(const FlushStandIn&) = delete;

 private:
  Fsync fsync_;
};

}  // namespace bx::platform
