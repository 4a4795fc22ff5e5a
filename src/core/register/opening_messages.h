#pragma once
// What a start says where the register does not open for more than a table's own fault: a run of
// the maintenance mode that is still replacing the tables, one that was cut off while it replaced
// them, and a folder that holds no register yet. The last two say what to do and who may do it.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/register/register_folders.h"
#include "platform/sys/file_lock.h"

namespace bx::core {

// A run goes on replacing the tables at every opening, or still at the end of the start's wait;
// `mark` is the mark on the register's lock file then: where Held, who holds the lock is named,
// and where Unseen, that the run may as well have been cut off, why that cannot be seen, and what
// to do.
std::string busy_message(const RegisterFolders& folders, platform::Mark mark);

// The status text while a start waits for a run that marks its install (`mark` Held or Unseen):
// the folder, who holds the lock or why that cannot be seen, and the longest wait.
std::string waiting_text(const RegisterFolders& folders, platform::Mark mark, std::chrono::milliseconds wait);

// A run that was cut off while it replaced the tables left the register unfinished: `missing`
// lists the tables that are not there (empty where all are), `failure` says why the opening failed
// where it was tried (empty where it was not).
std::string cut_message(const RegisterFolders& folders, const std::vector<std::string_view>& missing,
                        const std::string& failure);

// No table of the register is there (or its folder is missing): the command that builds one.
std::string no_register_message(const RegisterFolders& folders);

// What a user who may not write the register's folder can do instead of running the maintenance
// mode there: ask one who may, or build a register of his own and start the program on it.
std::string own_register_advice();

}  // namespace bx::core
