#pragma once
// The table-building maintenance mode: builds the six register tables (ORT, KREIS, REGBEZ, LAND,
// TKME, TKKL) from the plain source tables and scrambles them. The program runs it instead of its
// normal work when started with the command-line word "service:makedatabase".

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace bx::core {

// How long a run waits for the register's lock when another holds it before it refuses to start.
// Another run holds it for the whole of its work, minutes; this run then gives up after the wait.
// Only those who may change the register may open the lock file: a program start takes no lock.
inline constexpr std::chrono::milliseconds kRegisterLockWait{30000};

// The settings of the maintenance mode: its two folders (the defaults lie in the build tree) and
// the program's name for its captions.
struct MaintenanceSettings {
  // One sub-folder per source table: ORTREF/ORTREF.DBF, ORTTLREF/ORTTLREF.DBF, KREIS/KREIS.DBF,
  // REGBEZ/REGBEZ.DBF, LAND/LAND.DBF, TK25/TK25.DBF, TK50/TK50.DBF, TK100/TK100.DBF, TK200/TK200.DBF.
  std::filesystem::path source;
  // Receives the register tables; counts as present only when it holds the marker BLATTIX.AEF.
  std::filesystem::path target;
  std::string cProgName;
  // Called before each change that replacing the target's tables (or putting its old tables
  // back) makes on disk. Empty in the program; tests cut a run off there, or hold it there.
  std::function<void()> before_install_change = {};
  // How long the run waits for the register's lock that another holds; tests shorten it.
  std::chrono::milliseconds lock_wait = kRegisterLockWait;
};

// The marker file that makes a folder the target of the maintenance mode.
inline constexpr std::string_view kTargetMarker = "BLATTIX.AEF";

// True when every step succeeded. Shows its progress and its failure through services(), and
// after a success a box where it settled a run cut off before or left a folder that it could not
// remove (a warning: the new register stands whole). One run at a time works on a target folder:
// a run holds the register's lock (kRegisterLock) for its whole length; while another holds it,
// the run says that it waits, waits for it at most settings.lock_wait and then refuses to start.
bool MAKEDATABASE(const MaintenanceSettings& settings);

// True when the command-line word asks for the maintenance mode (any case).
bool is_makedatabase_word(std::string_view arg);

}  // namespace bx::core
