/*
 * Chooses the reason for EINVAL or EISDIR, falling back to the path when it is empty.
 */
#include "batch/output/file_message.h"

#include <cerrno>

namespace bx::batch {

std::string file_in_message(const std::string& path, const std::string& reason, int errnum) {
  return (errnum == EINVAL || errnum == EISDIR) && !reason.empty() ? reason : path;
}

}  // namespace bx::batch
