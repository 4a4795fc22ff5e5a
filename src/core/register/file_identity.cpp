#include "core/register/file_identity.h"

#include <sys/stat.h>

#include <string>

#include "platform/sys/door.h"

namespace bx::core {

std::optional<FileIdentity> file_identity(const std::filesystem::path& file) {
  // The path as reading it goes: its links judged and followed by the door's rule.
  std::string error;
  struct stat st {};
  if (!platform::find_place(file, platform::LastLink::Follow, error, &st) || st.st_mode == 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::int64_t>(st.st_size),  static_cast<std::int64_t>(st.st_mtim.tv_sec),
                      static_cast<std::int64_t>(st.st_mtim.tv_nsec), static_cast<std::int64_t>(st.st_ctim.tv_sec),
                      static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}

}  // namespace bx::core
