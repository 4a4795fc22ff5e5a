/*
 * Condenses a stat result into a fixed set of integers.
 */
#include "core/register/file_identity.h"

namespace bx::core {

FileIdentity file_identity(const struct stat& st) {
  // Values are given by position, so they must follow FileIdentity's order. Nanoseconds
  // distinguish changes within one second.
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::int64_t>(st.st_size),  static_cast<std::int64_t>(st.st_mtim.tv_sec),
                      static_cast<std::int64_t>(st.st_mtim.tv_nsec), static_cast<std::int64_t>(st.st_ctim.tv_sec),
                      static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}

}  // namespace bx::core
