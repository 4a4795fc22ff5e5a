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
// The folder's tables, its index files and work files of earlier runs move aside into the first,
// which is renamed to the second once all of them are there; then the new tables move in, and
// only when all are in is it renamed to the third and removed.
//
// recover() finishes what a run cut off left: from "-old-complete" it first takes the new tables
// out and then says so by renaming the folder back to "-old", from which the old files go back,
// and it removes "-done". So old and new tables never lie side by side, no old table is ever taken
// for a new one, and a program start in between finds a table missing and says so.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::core {

// Why an install failed: the step, the file concerned (a table by its name as given, another file
// or folder by its name in the folder) and the reason, naming the path. When even putting the old
// files back failed, the reason says so too; they then stay in the aside folder for the next
// run's recover().
struct InstallFailure {
  enum class Step {
    AsideFolder,  // making the folder for the old files
    Aside,        // moving an old file (or listing them) aside
    In,           // moving a new table in
    Commit,       // recording that every new table is in
    RemoveNew,    // taking a new table out again (recovering)
    PutBack,      // putting an old file back (recovering)
  };
  Step step = Step::In;
  std::string file;
  std::string reason;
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
  // tables, index files and leftovers are gone afterwards. On failure the folder is as it was.
  std::optional<InstallFailure> install(const std::filesystem::path& work);

 private:
  bool goes_aside(std::string_view name) const;
  // The table name that a file name of the folder stands for (without regard to case).
  const std::string* table_of(std::string_view name) const;
  std::optional<InstallFailure> move_aside();
  std::optional<InstallFailure> move_in(const std::filesystem::path& work);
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
