/*
 * Detaches the calling process's mounts, then makes them private from the root down.
 */
#include "support/mount_namespace.h"

#include <sched.h>
#include <sys/mount.h>

namespace bx::test {

bool own_mounts() {
  return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace bx::test
