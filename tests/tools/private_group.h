#pragma once
// Whether root's group holds root alone, as a user private group does: no member, and no other
// user's primary group. Tests of folders that root's group may write need it: only then does the
// program count that group as root's own (platform/sys/door.h).

#include <grp.h>
#include <pwd.h>

namespace bx::tools {

inline bool roots_group_is_private() {
  const group* roots = ::getgrgid(0);
  if (roots == nullptr || roots->gr_mem == nullptr || roots->gr_mem[0] != nullptr) return false;
  bool alone = true;
  ::setpwent();
  for (const passwd* user = ::getpwent(); user != nullptr; user = ::getpwent())
    if (user->pw_gid == 0 && user->pw_uid != 0) alone = false;
  ::endpwent();
  return alone;
}

}  // namespace bx::tools
