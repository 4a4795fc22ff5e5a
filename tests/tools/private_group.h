#pragma once
// Whether root's group holds root alone, as a user private group does: no member in any entry of
// its number, and no other user's primary group. Tests of folders that root's group may write
// need it: only then does the program count that group as root's own (platform/sys/door.h).

#include "platform/sys/door.h"

namespace bx::tools {

inline bool roots_group_is_private() { return platform::group_holds_only(0, 0); }

}  // namespace bx::tools
