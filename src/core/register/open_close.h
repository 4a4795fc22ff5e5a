#pragma once
// Opening and closing the register: DBOEFFNEN renews all index files when one is missing and
// opens the six servers into their globals; DBSCHLIESSEN closes them.

#include <cstdint>

#include "core/register/servers.h"

namespace bx::core {

// Opens the six servers; true when all six are open. A missing or unopenable table is reported
// in a message box and stops the opening (servers opened before it stay open).
bool DBOEFFNEN(const RegisterPaths& paths);

// Closes every open server and empties its global.
void DBSCHLIESSEN();

// Changes whenever the register is opened or closed: what was read from it under another number
// may be out of date. While it stays the same, the open tables do not change.
std::uint64_t register_generation();

}  // namespace bx::core
