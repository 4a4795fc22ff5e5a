#pragma once
// Opening and closing the register: DBOEFFNEN renews all index files when one is missing and
// opens the six servers into their globals; DBSCHLIESSEN closes them.

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/register/servers.h"

namespace bx::core {

// The lock file in the program-data folder by which the maintenance mode keeps the folder for
// itself while it replaces the tables (exclusive, for a whole run); the program holds it shared
// while it opens the tables. The file is never removed.
inline constexpr std::string_view kRegisterLock = ".makedatabase.lock";

// Called after each table's server has opened, before the next table opens, on the thread that
// opens them (see Services::run_aside). Empty in the program; tests change the data folder there,
// as a run of the maintenance mode might.
using TableOpened = std::function<void(RegisterTable)>;

// Opens the six servers; true when all six are open. A missing or unopenable table is reported
// in a message box and stops the opening (servers opened before it stay open). While a run of the
// maintenance mode works in the data folder nothing is opened: the message box says so. The
// servers read their tables whole while they open, from one register: where the lock file
// cannot be taken (a folder without it, or one the program may not read), the tables open without
// it and are opened again when a run changed the folder meanwhile. No lock is held while the box
// is shown. The tables are read and the index files built beside the user's side
// (Services::run_aside); the servers take their places in the globals once the opening is over.
bool DBOEFFNEN(const RegisterPaths& paths, const TableOpened& table_opened = {});

// Closes every open server and empties its global.
void DBSCHLIESSEN();

// Changes whenever the register is opened or closed, and once more when an opening is over (what
// the user's side read while it went on read no register of it): what was read from it under
// another number may be out of date. While it stays the same, the open tables do not change.
std::uint64_t register_generation();

}  // namespace bx::core
