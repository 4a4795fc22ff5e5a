// The mark of a run that replaces the register's tables, apart from the opening of the register,
// so that the maintenance mode needs no more of the register's opening than this.
#include "core/register/open_close.h"

#include "platform/sys/file_lock.h"

namespace bx::core {

InstallMark::InstallMark(const platform::FileLock& lock) : lock_(lock) {
  // Without the mark a start opens the folder as it finds it and still compares (DBOEFFNEN).
  static_cast<void>(lock_.set_size(1));
}

InstallMark::~InstallMark() { static_cast<void>(lock_.set_size(0)); }

}  // namespace bx::core
