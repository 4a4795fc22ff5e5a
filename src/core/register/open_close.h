#pragma once
// Opening and closing the register: DBOEFFNEN renews all index files when one is missing and
// opens the six servers into their globals; DBSCHLIESSEN closes them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/register/servers.h"
#include "platform/sys/file_lock.h"

namespace bx::core {

// The lock file in the program-data folder by which the maintenance mode keeps the folder for
// itself while it replaces the tables (exclusive, for a whole run). Only those who may change the
// register may open it (its mode follows the folder, platform/sys/file_lock.h); the program never
// locks it, so that no one who may only read the register can hold off a run. The file is never
// removed.
inline constexpr std::string_view kRegisterLock = ".makedatabase.lock";

// How long a start waits for a run that is replacing the tables (which takes moments) before it
// opens what stands.
inline constexpr std::chrono::milliseconds kInstallWait{10000};

// The mark by which a run shows a start that it is changing the register's tables: the size of
// the lock file, which it holds (platform::FileLock::set_size). A start looks at it
// (platform::look_at_mark: the file's status, and whether a lock is held on it as the system
// answers, or a mark whose lock it cannot see) before and after it opens the tables. Set from construction to
// destruction. It means something only while its lock is held: a run that is cut off leaves the
// size, but its lock goes with it, and a start then sees a mark left by a cut-off run, waits for
// nothing, and opens the register where the six tables stand or says that the run was cut off.
// Where it cannot be set, a start still never reads two registers (DBOEFFNEN): it only opens the
// folder as it finds it instead of waiting.
// It keeps a reference to the held lock, which outlives it (a scope inside the run that holds
// the lock); a temporary lock cannot be given.
class InstallMark {
 public:
  explicit InstallMark(const platform::FileLock& lock);
  explicit InstallMark(platform::FileLock&&) = delete;
  ~InstallMark();
  InstallMark(const InstallMark&) = delete;
  InstallMark& operator=(const InstallMark&) = delete;

 private:
  const platform::FileLock& lock_;
};

// Called after each table's server has opened, before the next table opens, on the thread that
// opens them (see Services::run_aside). Empty in the program; tests change the data folder there,
// as a run of the maintenance mode might.
using TableOpened = std::function<void(RegisterTable)>;

// Opens the six servers; true when all six are open. A missing or unopenable table is reported
// in a message box and stops the opening (servers opened before it stay open). The servers read
// their tables whole while they open, from one register, and no lock is taken: while a run at work
// replaces the tables (InstallMark, its lock held) the opening waits for it, at most
// `install_wait`, with the user's side answering (Services::waiting) and the status bar naming who
// holds the run's lock (as do waits for a mark whose lock cannot be seen); the register's files are
// compared before and after the opening, and the tables are opened again when a run changed them
// meanwhile. A run that goes on changing them, or one still replacing them when an opening fails,
// leaves the register closed: the message box says that it is being rebuilt, and who holds the lock
// (or that the run may as well have been cut off, where its lock cannot be seen). A mark that a cut-off
// run left holds up nothing: the register opens where its six tables stand, and where some are
// missing (or the opening fails) the box says at once that a run was cut off and what to do. A
// folder without any table says that no register is there yet and how to build one. The tables
// are read and the index files built beside the user's side (Services::run_aside); the servers
// take their places in the globals once the opening is over.
bool DBOEFFNEN(const RegisterPaths& paths, const TableOpened& table_opened = {},
               std::chrono::milliseconds install_wait = kInstallWait);

// Closes every open server and empties its global.
void DBSCHLIESSEN();

// Changes whenever the register is opened or closed, and once more when an opening is over (what
// the user's side read while it went on read no register of it): what was read from it under
// another number may be out of date. While it stays the same, the open tables do not change.
std::uint64_t register_generation();

}  // namespace bx::core
