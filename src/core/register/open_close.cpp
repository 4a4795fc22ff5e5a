#include "core/register/open_close.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <tuple>
#include <vector>

#include "core/register/file_identity.h"
#include "core/register/globals.h"
#include "core/register/opening_messages.h"
#include "core/register/register_folders.h"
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

// What a start sees of a run's mark on the register's lock file (InstallMark): the lock file's
// status and whether a lock is held on it (platform::look_at_mark), never a lock of its own.
platform::Mark install_mark(const RegisterFolders& folders) {
  if (!folders.data()) return platform::Mark::None;
  return platform::look_at_mark(platform::Place{folders.data()->folder(), std::string(kRegisterLock)});
}

// Whether a mark may be a run's at work: one whose lock is held, and one of which that cannot be
// seen (a start waits for both, and never takes the second for a cut run).
bool at_work(platform::Mark mark) { return mark == platform::Mark::Held || mark == platform::Mark::Unseen; }

// The register in the data folder as it stands: the six tables' files (found without regard to
// case) and a run's mark. A run sets its mark before its first change and replaces the tables by
// renaming (the old ones go aside before the new ones come in, so old and new never lie side by
// side): every new table is another file, and where all six are there they are one register's.
struct RegisterState {
  std::vector<std::optional<FileIdentity>> tables;
  platform::Mark mark = platform::Mark::None;
  friend bool operator==(const RegisterState&, const RegisterState&) = default;

  std::vector<std::string_view> missing() const {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < tables.size(); ++i)
      if (!tables[i]) names.push_back(table_definition(kRegisterTables[i]).file);
    return names;
  }
};

RegisterState register_state(RegisterFolders folders) {
  RegisterState state;
  for (const RegisterTable table : kRegisterTables) {
    struct stat st {};
    state.tables.push_back(folders.has_table(table_definition(table).file, &st) ? std::optional(file_identity(st))
                                                                               : std::nullopt);
  }
  state.mark = install_mark(folders);
  return state;
}

// Whether the data folder is missing (rather than not to be opened for another reason, which the
// first table's message names).
bool data_folder_missing(const RegisterFolders& folders) {
  if (folders.data()) return false;
  std::string error;
  return !platform::open_folder(platform::fs_path(folders.paths().cDaten), error) && errno == ENOENT;
}

// Why the register of `state` is not opened at all, where that is plain before the opening: a run
// that was cut off while it replaced the tables left some of them out (its mark stands, no one
// holds its lock), or no table is there, nor its folder (no register was built yet). Nothing where
// it is opened.
std::optional<std::string> not_to_open(const RegisterFolders& folders, const RegisterState& state) {
  const auto missing = state.missing();
  if (state.mark == platform::Mark::Left && !missing.empty()) return cut_message(folders, missing, {});
  if (!at_work(state.mark) && missing.size() == state.tables.size() &&
      (folders.data() || data_folder_missing(folders)))
    return no_register_message(folders);
  return std::nullopt;
}

// When one of the eighteen index files is missing, erases all that exist (in any case of their
// names) and answers true.
bool erase_indexes_when_one_is_missing(RegisterFolders& folders) {
  const auto& stems = index_check_order();
  const auto name = [](std::string_view stem) { return std::string(stem) + ".ntx"; };
  if (std::all_of(stems.begin(), stems.end(), [&](std::string_view stem) { return folders.has_index(name(stem)); }))
    return false;
  for (const auto stem : stems) folders.remove_index(name(stem));
  return true;
}

// The six servers of one opening, in the order they open.
using Servers = std::tuple<std::unique_ptr<DBTK25>, std::unique_ptr<DBLAND>, std::unique_ptr<DBLOKAL>,
                           std::unique_ptr<DBTKKL>, std::unique_ptr<DBKREIS>, std::unique_ptr<DBREGBEZ>>;

// Creates the server of one table; the message when that fails.
template <class Server>
std::string open_server(std::unique_ptr<Server>& server, RegisterFolders& folders) {
  const std::string file(table_definition(Server::kTable).file);
  if (!folders.has_table(file))
    return "Die Datenbank " + file + "\nkonnte nicht gefunden werden!\n" +
           platform::missing_file_reason(platform::fs_path(folders.paths().cDaten), file);
  server = std::make_unique<Server>(folders);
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
void open_next(std::unique_ptr<Server>& server, RegisterFolders& folders, const TableOpened& table_opened,
               std::string& message) {
  if (!message.empty()) return;
  message = open_server(server, folders);
  if (message.empty() && table_opened) table_opened(Server::kTable);
}

// Opens the servers in their order until one fails; the message of the one that failed.
std::string open_each(Servers& servers, RegisterFolders& folders, const TableOpened& table_opened) {
  std::string message;
  std::apply([&](auto&... server) { (open_next(server, folders, table_opened, message), ...); }, servers);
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
std::string open_servers(RegisterFolders folders, const TableOpened& table_opened) {
  const RegisterPaths& paths = folders.paths();
  const bool rebuild = erase_indexes_when_one_is_missing(folders);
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
  services().run_aside([&] { message = open_each(servers, folders, table_opened); });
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
// at work marks that it replaces the tables, and the register's files are compared before and
// after the opening: when a run changed them meanwhile, what was read may mix two registers, and
// the servers are closed and opened again. A register that fails to open while a run at work
// still marks it is one being rebuilt; one that a cut-off run left unfinished is named so at once,
// without a wait, as is a folder without a register.
std::string open_register(const RegisterPaths& paths, const TableOpened& table_opened,
                          std::chrono::milliseconds install_wait) {
  // The folders are held once: the mark and the tables are looked at in the very folders that
  // are opened, by their descriptors, their names never followed again.
  const RegisterFolders held(paths);
  const auto deadline = std::chrono::steady_clock::now() + install_wait;
  for (int opening = 0; opening < kOpenings; ++opening) {
    // While a run marks its install the user's side goes on: a window stays painted and answers,
    // and its status bar says for what it waits, and who holds the lock.
    if (const platform::Mark mark = install_mark(held); at_work(mark)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() > 0) services().status(StatusKind::Control, waiting_text(held, mark, left));
      wait_while([&held] { return at_work(install_mark(held)); }, deadline);
      services().status(StatusKind::Control, "");
    }
    const RegisterState before = register_state(held.again());
    if (auto why = not_to_open(held, before)) return std::move(*why);
    std::string message = open_servers(held.again(), table_opened);
    const bool still = register_state(held.again()) == before;
    if (still && !message.empty() && before.mark == platform::Mark::Left)
      return cut_message(held, before.missing(), message);
    if (still && (message.empty() || !at_work(before.mark))) return message;
    close_servers();
    if (still) break;
  }
  return busy_message(held, install_mark(held));
}

// Shows why the register did not open, closing with the end of the program; false. The progress
// text of an index that was being built goes first: the box says how the opening ended.
bool refuse(const RegisterPaths& paths, const std::string& message) {
  services().status(StatusKind::Control, "");
  services().message_box(paths.cProgName + " Service", message + "\r\nDas Programm wird beendet!", BoxIcon::Stop,
                         {paths.cDaten, paths.cIndex, paths.build_command});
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
