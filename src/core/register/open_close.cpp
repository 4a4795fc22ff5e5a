#include "core/register/open_close.h"

#include <sys/stat.h>

#include <optional>
#include <tuple>
#include <vector>

#include "core/register/file_identity.h"
#include "core/register/globals.h"
#include "core/services.h"
#include "platform/sys/door.h"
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

// How often the tables open before the opening gives up, as for a register that a run is
// rebuilding: a run replaces the tables once, under its mark, so the second opening normally
// finds them still.
constexpr int kOpenings = 3;

std::string busy_message(const RegisterPaths& paths) {
  return "Das Register in " + paths.cDaten + "\nwird gerade vom Wartungsmodus neu aufgebaut!";
}

// Whether a run marks that it is replacing the tables in `folder` (InstallMark): the lock file's
// status, never the file itself.
bool install_marked(const std::optional<platform::Folder>& folder) {
  if (!folder) return false;
  const auto st = platform::look(platform::Place{*folder, std::string(kRegisterLock)});
  return st && S_ISREG(st->st_mode) && st->st_size != 0;
}

// The register in the data folder as it stands: the six tables' files (found without regard to
// case) and whether a run marks that it replaces them. A run sets its mark before its first
// change and replaces the tables by renaming (the old ones go aside before the new ones come in,
// so old and new never lie side by side): every new table is another file.
struct RegisterState {
  std::vector<std::optional<FileIdentity>> tables;
  bool marked = false;
  friend bool operator==(const RegisterState&, const RegisterState&) = default;
};

RegisterState register_state(const std::string& data_folder, const std::optional<platform::Folder>& held) {
  const auto folder = platform::fs_path(data_folder);
  RegisterState state;
  for (const RegisterTable table : kRegisterTables)
    state.tables.push_back(file_identity(platform::resolve_file_nocase(folder, table_definition(table).file)));
  state.marked = install_marked(held);
  return state;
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
  // Removed by name in the held folder, in every case the folder spells them.
  std::string error;
  const auto folder = platform::open_folder(platform::fs_path(index_folder), error);
  if (!folder) return true;
  for (const auto stem : stems) {
    const std::string name = std::string(stem) + ".ntx";
    while (auto found = platform::find_name_nocase(*folder, name))
      if (!platform::remove_file(platform::Place{*folder, *found})) break;
  }
  return true;
}

// The six servers of one opening, in the order they open.
using Servers = std::tuple<std::unique_ptr<DBTK25>, std::unique_ptr<DBLAND>, std::unique_ptr<DBLOKAL>,
                           std::unique_ptr<DBTKKL>, std::unique_ptr<DBKREIS>, std::unique_ptr<DBREGBEZ>>;

// Creates the server of one table; the message when that fails.
template <class Server>
std::string open_server(std::unique_ptr<Server>& server, const RegisterPaths& paths) {
  const std::string file(table_definition(Server::kTable).file);
  if (!platform::FFILE(paths.cDaten + file))
    return "Die Datenbank " + file + "\nkonnte nicht gefunden werden!\n" +
           platform::missing_file_reason(platform::fs_path(paths.cDaten), file);
  server = std::make_unique<Server>(paths);
  if (!server->used()) {
    // The server names the table or index file that failed, and why.
    std::string message = server->failure();
    server->close();
    server.reset();
    return message;
  }
  return {};
}

// The next server, while no earlier one failed (the message is then kept).
template <class Server>
void open_next(std::unique_ptr<Server>& server, const RegisterPaths& paths, const TableOpened& table_opened,
               std::string& message) {
  if (!message.empty()) return;
  message = open_server(server, paths);
  if (message.empty() && table_opened) table_opened(Server::kTable);
}

// Opens the servers in their order until one fails; the message of the one that failed.
std::string open_each(Servers& servers, const RegisterPaths& paths, const TableOpened& table_opened) {
  std::string message;
  std::apply([&](auto&... server) { (open_next(server, paths, table_opened, message), ...); }, servers);
  return message;
}

bool built_an_index(const Servers& servers) {
  return std::apply([](const auto&... server) { return ((server && server->built_index()) || ...); }, servers);
}

template <class Server>
void close_server(std::unique_ptr<Server>& global) {
  if (!global) return;
  global->close();
  global.reset();
}

void close_servers() {
  close_server(oDbTk25);
  close_server(oDbLand);
  close_server(oDbLokal);
  close_server(oDbTkKl);
  close_server(oDbKreis);
  close_server(oDbRegBez);
}

// Opens the six servers behind the hourglass, and behind the notice while the index files are
// renewed (a notice that shows progress and asks nothing); the message of the first that fails.
// The tables are read and the index files built beside the user's side, which goes on meanwhile
// (see Services::run_aside); the servers take their places in the globals together once the work
// is done, so that nothing reads a half-open register.
std::string open_servers(const RegisterPaths& paths, const TableOpened& table_opened) {
  const bool rebuild = erase_indexes_when_one_is_missing(paths.cIndex);
  services().pointer(Pointer::Hourglass);
  std::unique_ptr<WaitNotice> notice;
  if (rebuild)
    notice = services().wait_notice(paths.cProgName,
                                    "Die Indexdateien werden erneuert!\n\n"
                                    "Die Neuindexierung nimmt\n"
                                    "nur beim ersten Programmaufruf\n"
                                    "etwas Zeit in Anspruch!");
  Servers servers;
  std::string message;
  services().run_aside([&] { message = open_each(servers, paths, table_opened); });
  const bool built = built_an_index(servers);
  std::tie(oDbTk25, oDbLand, oDbLokal, oDbTkKl, oDbKreis, oDbRegBez) = std::move(servers);
  notice.reset();
  services().pointer(Pointer::Normal);
  // The progress text of the last index built gives way once the opening is over.
  if (built) services().status(StatusKind::Control, "");
  return message;
}

// Opens the register from one run's tables; why it did not open, empty when it did. The servers
// read their tables whole while they open, so what they hold afterwards is what lay in the folder
// then. No lock is taken (a reader's lock could hold off every run): the opening waits while a run
// marks that it replaces the tables, and the register's files are compared before and after the
// opening: when a run changed them meanwhile, what was read may mix two registers, and the
// servers are closed and opened again. A register that fails to open while a run still marks it
// is one being rebuilt.
std::string open_register(const RegisterPaths& paths, const TableOpened& table_opened,
                          std::chrono::milliseconds install_wait) {
  // The mark is looked at in the data folder held by its descriptor, its name never followed.
  std::string error;
  const auto folder = platform::open_folder(platform::fs_path(paths.cDaten), error);
  const auto deadline = std::chrono::steady_clock::now() + install_wait;
  for (int opening = 0; opening < kOpenings; ++opening) {
    // While a run marks its install the user's side goes on: a window stays painted and answers.
    wait_while([&folder] { return install_marked(folder); }, deadline);
    const RegisterState before = register_state(paths.cDaten, folder);
    std::string message = open_servers(paths, table_opened);
    const bool still = register_state(paths.cDaten, folder) == before;
    if (still && (message.empty() || !before.marked)) return message;
    close_servers();
    if (still) break;
  }
  return busy_message(paths);
}

// Shows why the register did not open, closing with the end of the program; false. The progress
// text of an index that was being built goes first: the box says how the opening ended.
bool refuse(const RegisterPaths& paths, const std::string& message) {
  services().status(StatusKind::Control, "");
  services().message_box(paths.cProgName + " Service", message + "\r\nDas Programm wird beendet!", BoxIcon::Stop);
  return false;
}

}  // namespace

bool DBOEFFNEN(const RegisterPaths& paths, const TableOpened& table_opened, std::chrono::milliseconds install_wait) {
  ++generation;
  const std::string message = open_register(paths, table_opened, install_wait);
  // The user's side went on meanwhile: what it read then came from no register of this opening.
  ++generation;
  return message.empty() || refuse(paths, message);
}

void DBSCHLIESSEN() {
  ++generation;
  close_servers();
}

std::uint64_t register_generation() { return generation; }

}  // namespace bx::core
