#include "core/register/open_close.h"

#include <system_error>

#include "core/register/globals.h"
#include "core/services.h"
#include "platform/sys/file_lock.h"
#include "platform/sys/files.h"
#include "platform/sys/fs_path.h"

namespace bx::core {

std::unique_ptr<DBTK25> oDbTk25;
std::unique_ptr<DBLAND> oDbLand;
std::unique_ptr<DBLOKAL> oDbLokal;
std::unique_ptr<DBTKKL> oDbTkKl;
std::unique_ptr<DBKREIS> oDbKreis;
std::unique_ptr<DBREGBEZ> oDbRegBez;

namespace {

std::uint64_t generation = 0;

// The register's lock, held shared while the tables open so that no run of the maintenance mode
// replaces them meanwhile; not held, and `busy` set, while a run holds it. A shared lock makes no
// lock file (the data folder is not written at run time): a folder without one has seen no run,
// and where the file cannot be opened the opening goes on without the lock.
platform::FileLock hold_register(const std::string& data_folder, bool& busy) {
  platform::FileLock::Failure failure;
  platform::FileLock lock = platform::FileLock::try_lock(
      platform::fs_path(data_folder) / std::string(kRegisterLock), platform::FileLock::Mode::Shared, failure);
  busy = failure.busy;
  return lock;
}

// When one of the eighteen index files is missing, erases all that exist (in any case of their
// names) and answers true.
bool erase_indexes_when_one_is_missing(const std::string& index_folder) {
  const auto& stems = index_check_order();
  bool missing = false;
  for (const auto stem : stems)
    if (!platform::FFILE(index_folder + std::string(stem) + ".ntx")) {
      missing = true;
      break;
    }
  if (!missing) return false;
  const auto folder = platform::fs_path(index_folder);
  for (const auto stem : stems) {
    const std::string name = std::string(stem) + ".ntx";
    while (auto found = platform::find_file_nocase(folder, name)) {
      std::error_code ec;
      if (!std::filesystem::remove(*found, ec)) break;
    }
  }
  return true;
}

// Creates the server of one table into its global; the message when that fails.
template <class Server>
std::string open_server(std::unique_ptr<Server>& global, const RegisterPaths& paths) {
  const std::string file(table_definition(Server::kTable).file);
  if (!platform::FFILE(paths.cDaten + file))
    return "Die Datenbank " + file + "\nkonnte nicht gefunden werden!\n" +
           platform::missing_file_reason(platform::fs_path(paths.cDaten), file);
  global = std::make_unique<Server>(paths);
  if (!global->used()) {
    // The server names the table or index file that failed, and why.
    std::string message = global->failure();
    global->close();
    global.reset();
    return message;
  }
  return {};
}

// Shows why the register did not open, closing with the end of the program; false.
bool refuse(const RegisterPaths& paths, const std::string& message) {
  services().message_box(paths.cProgName + " Service", message + "\r\nDas Programm wird beendet!", BoxIcon::Stop);
  return false;
}

template <class Server>
void close_server(std::unique_ptr<Server>& global) {
  if (!global) return;
  global->close();
  global.reset();
}

}  // namespace

bool DBOEFFNEN(const RegisterPaths& paths) {
  ++generation;
  bool busy = false;
  const auto lock = hold_register(paths.cDaten, busy);
  if (busy) return refuse(paths, "Das Register in " + paths.cDaten + "\nwird gerade vom Wartungsmodus neu aufgebaut!");
  const bool rebuild = erase_indexes_when_one_is_missing(paths.cIndex);
  services().pointer(Pointer::Hourglass);
  std::unique_ptr<WaitNotice> notice;
  if (rebuild)
    notice = services().wait_notice(paths.cProgName,
                                    "Die Indexdateien werden erneuert!\n\n"
                                    "Die Neuindexierung nimmt\n"
                                    "nur beim ersten Programmaufruf\n"
                                    "etwas Zeit in Anspruch!");
  std::string message = open_server(oDbTk25, paths);
  if (message.empty()) message = open_server(oDbLand, paths);
  if (message.empty()) message = open_server(oDbLokal, paths);
  if (message.empty()) message = open_server(oDbTkKl, paths);
  if (message.empty()) message = open_server(oDbKreis, paths);
  if (message.empty()) message = open_server(oDbRegBez, paths);
  notice.reset();
  services().pointer(Pointer::Normal);
  if (!message.empty()) return refuse(paths, message);
  return true;
}

void DBSCHLIESSEN() {
  ++generation;
  close_server(oDbTk25);
  close_server(oDbLand);
  close_server(oDbLokal);
  close_server(oDbTkKl);
  close_server(oDbKreis);
  close_server(oDbRegBez);
}

std::uint64_t register_generation() { return generation; }

}  // namespace bx::core
