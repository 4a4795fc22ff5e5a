#pragma once
// Puts newly built register tables into a folder in place of its tables, all or nothing, in steps
// that can each be cut off (a crash, a kill, a power cut) and resumed by the next run, any number
// of times.
//
// The state of an install lies on disk, in the name of a folder inside the target folder, and is
// written (and flushed to disk) before the next step relies on it:
//   ".makedatabase-old"           old files are going aside into it, or coming back out of it;
//                                 the folder holds no new table;
//   ".makedatabase-old-complete"  every old file is in it; the new tables are coming in;
//   ".makedatabase-done"          every new table is in; the old files in it are to be removed.
// The aside folder also holds the record ".new-tables": the size and checksum of each new table
// and the device and inode of its file in the work folder (which the rename into the folder
// keeps), written whole before the first old file goes aside. The folder's tables, its index
// files and work files of earlier runs move aside into the first, which is renamed to the second
// once all of them are there; then the new tables move in, and only when all are in is it renamed
// to the third and removed.
//
// recover() finishes what a run cut off left: from "-old-complete" it first takes the new tables
// out and then says so by renaming the folder back to "-old", from which the old files go back,
// and it removes "-done". It takes a table out as new only where the record shows that the
// install moved that very file in: the same device and inode, size and checksum. Only an aside
// folder without a record (left by a version that wrote none) shows its new tables by holding
// their old copies; a record of a version that noted no device and inode shows none. Any other
// table (one copied in by hand after a cut, even one byte for byte like the new one), a table
// that would be put back over one in the folder, a state name that is no folder, and two state
// names at once stop it before it changes anything. So old and new tables never lie side by
// side, no table that the install did not make is ever taken for a new one, and a program start
// in between opens whole registers only: it finds a table missing and says so, or (cut after the
// last new table came in) opens the six new ones.

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace bx::core {

// Why a step of an install failed: the step, the file concerned (a table by its name as given,
// another file or folder by its name in the folder) and the reason, naming the path.
struct InstallStepFailure {
  enum class Step {
    AsideFolder,  // making the folder for the old files
    Record,       // recording the new tables before the old ones go aside
    Aside,        // moving an old file (or listing them) aside
    In,           // moving a new table in
    Commit,       // recording that every new table is in
    State,        // a state left by a cut-off install that recover() does not take (nothing changed)
    RemoveNew,    // taking a new table out again (recovering)
    PutBack,      // putting an old file back (recovering)
    RemoveOld,    // removing the old files that a finished install left
  };
  Step step = Step::In;
  std::string file;
  std::string reason;
};

// Why an install failed. When putting the old files back failed as well, `recovery` says why, and
// the old files stay in the folder `kept` for the next run's recover().
struct InstallFailure : InstallStepFailure {
  std::optional<InstallStepFailure> recovery;
  std::filesystem::path kept;
};

// What an install is doing, announced before it does it.
enum class InstallPhase {
  Aside,      // moving the old tables and index files aside
  In,         // moving the new tables in
  RemoveOld,  // removing the old tables and index files
  PutBack,    // taking new tables out and putting the old files back
};

class TableInstall {
 public:
  using Announce = std::function<void(InstallPhase)>;
  // Called before each change that the install makes on disk. Empty in the program; tests cut a
  // run off there, or hold it there.
  using BeforeChange = std::function<void()>;

  // `tables`: the file names of the tables (e.g. "TKME.DBF"), matched in the folder without
  // regard to case; `leftovers`: further names that go with the old tables (work files of earlier
  // runs). Every file ending in ".ntx" goes with them as well.
  TableInstall(std::filesystem::path folder, std::vector<std::string> tables, std::vector<std::string> leftovers,
               Announce announce = {}, BeforeChange before_change = {});

  // Puts back what an install that was cut off left aside and removes what a finished one left.
  // Nothing when the folder is in order afterwards.
  std::optional<InstallFailure> recover();

  // Moves the tables of `work` (one file of each table name) into the folder; the folder's old
  // tables, index files and leftovers are gone afterwards. On failure the folder is as it was,
  // unless putting the old files back failed too.
  std::optional<InstallFailure> install(const std::filesystem::path& work);

 private:
  bool goes_aside(std::string_view name) const;
  // The table name that a file name of the folder stands for (without regard to case).
  const std::string* table_of(std::string_view name) const;
  // The files of a folder that are tables, and the table names they stand for.
  std::vector<std::filesystem::path> table_files_in(const std::filesystem::path& folder, std::error_code& ec) const;
  std::set<std::string> tables_in(const std::filesystem::path& folder, std::error_code& ec) const;
  // The record of the new tables in `work`: a line of name, size, checksum, device and inode for
  // each table.
  std::optional<InstallFailure> record_of(const std::filesystem::path& work, std::string& record) const;
  std::optional<InstallFailure> move_aside(const std::string& record);
  std::optional<InstallFailure> move_in(const std::filesystem::path& work);
  // A state name that is there but no folder (a file, a symbolic link).
  std::optional<InstallFailure> state_problem(std::string_view state) const;
  // Two state names at once, which no install leaves (each state's folder is renamed into the
  // next): the later one is named.
  std::optional<InstallFailure> states_together() const;
  // The tables among `fresh` (of the folder) that "-old-complete" cannot show to be new.
  std::optional<InstallFailure> unproven_new(const std::vector<std::filesystem::path>& fresh) const;
  // The recovery from "-old-complete": the new tables out, then the folder renamed to "-old".
  std::optional<InstallFailure> take_new_out();
  // The recovery from "-old": every old file back, then the folder removed.
  std::optional<InstallFailure> put_back();
  void announce(InstallPhase phase) const;
  void before_change() const;
  std::filesystem::path inside(std::string_view name) const;

  std::filesystem::path folder_;
  std::vector<std::string> tables_;
  std::vector<std::string> leftovers_;
  Announce announce_;
  BeforeChange before_change_;
};

}  // namespace bx::core
