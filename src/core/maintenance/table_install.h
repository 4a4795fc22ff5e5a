#pragma once
// Puts newly built register tables into a folder in place of its tables, all or nothing.
//
// The folder's tables, its index files and work files of earlier runs first move aside into a
// folder of their own inside it (".makedatabase-old", renamed ".makedatabase-old-complete" once
// all of them are there); then the new tables move in; only when all are in is the aside folder
// renamed ".makedatabase-done" and removed. A failure puts everything back as it was.
//
// A run cut off half-way (a crash, a kill) never leaves old and new tables side by side: every
// old table is aside before the first new one comes in, so a program start finds a table missing
// and says so. The aside folder's name tells the next run what to put back: recover() restores
// the folder's old files from ".makedatabase-old" (nothing new came in yet) or, after removing
// the new tables, from ".makedatabase-old-complete", and removes a finished run's leftovers.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bx::core {

// Why an install failed: the step, the file concerned (a table by its name as given, another file
// by its name in the folder) and the reason, naming the path. When even putting the old files
// back failed, the reason says so too; they then stay in the aside folder for the next run's
// recover().
struct InstallFailure {
  enum class Step { Aside, In, Recover };
  Step step = Step::In;
  std::string file;
  std::string reason;
};

class TableInstall {
 public:
  // `tables`: the file names of the tables (e.g. "TKME.DBF"), matched in the folder without
  // regard to case; `leftovers`: further names that go with the old tables (work files of earlier
  // runs). Every file ending in ".ntx" goes with them as well.
  TableInstall(std::filesystem::path folder, std::span<const std::string_view> tables,
               std::span<const std::string_view> leftovers);

  // Puts back what an install that was cut off left aside and removes what a finished one left.
  // Nothing when the folder is in order afterwards.
  std::optional<InstallFailure> recover();

  // Moves the tables of `work` (one file of each table name) into the folder; the folder's old
  // tables, index files and leftovers are gone afterwards. On failure the folder is as it was.
  std::optional<InstallFailure> install(const std::filesystem::path& work);

 private:
  bool goes_aside(std::string_view name) const;
  // The table name that a file name of the folder stands for (without regard to case).
  std::optional<std::string_view> table_of(std::string_view name) const;
  std::optional<InstallFailure> move_aside();
  std::optional<InstallFailure> move_in(const std::filesystem::path& work);
  // Puts back the files of an aside folder; with `new_tables_in`, the folder's tables are new
  // ones and go first.
  std::optional<InstallFailure> put_back(const std::filesystem::path& aside, bool new_tables_in);

  std::filesystem::path folder_;
  std::span<const std::string_view> tables_;
  std::span<const std::string_view> leftovers_;
};

}  // namespace bx::core
