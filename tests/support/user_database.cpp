/*
 * Writes the two texts to files, then lays them over /etc/passwd and /etc/group by bind mounts, in
 * that order because a mount needs its source to exist.
 */
#include "support/user_database.h"

#include <sys/mount.h>

#include <fstream>
#include <system_error>
#include <utility>

#include "support/mount_namespace.h"

namespace bx::test {

namespace fs = std::filesystem;

bool see_user_database(const fs::path& folder, const std::string& passwd, const std::string& group) {
  const fs::path passwd_file = folder / "passwd";
  const fs::path group_file = folder / "group";
  for (const auto& [file, text] : {std::pair{passwd_file, &passwd}, std::pair{group_file, &group}}) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!(out << *text) || !out.flush()) return false;
    // Read by every user that the child becomes.
    std::error_code ec;
    // Set explicitly, since the umask may have narrowed the mode at creation.
    fs::permissions(file, fs::perms(0644), ec);
    if (ec) return false;
  }
  // Has to precede the mounts, which would otherwise show in the machine's own namespace.
  if (!own_mounts()) return false;
  if (::mount(passwd_file.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(group_file.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0)
    return false;
  std::error_code ec;
  // An empty tmpfs hides the cache's socket; without that folder there is nothing to hide.
  return !fs::exists("/var/run/nscd", ec) || ::mount("none", "/var/run/nscd", "tmpfs", 0, nullptr) == 0;
}

}  // namespace bx::test
