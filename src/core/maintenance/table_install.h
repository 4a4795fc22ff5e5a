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
// The aside folder also holds the record ".new-tables": for each new table its size and checksum
// and its file's identity in the work folder (device, inode and birth time, or the inode's
// generation where the file system keeps no birth time), which the rename into the folder keeps
// and a copy, even one into a freed inode of the same number, does not. It is written whole
// before the first old file goes aside. The folder's tables, its index files and work files of
// earlier runs move aside into the first, which is renamed to the second once all of them are
// there; then the new tables move in, and only when all are in is it renamed to the third and
// removed.
//
// recover() finishes what a run cut off left: from "-old-complete" it first takes the new tables
// out and then says so by renaming the folder back to "-old", from which the old files go back,
// and it removes "-done". It takes a state folder for an install's own only on a proof that no
// other user can forge: the user that the install makes its folders for owns it, no one else may
// write it, it holds no folder (as the folder reads: btrfs counts no sub-folders in a folder's link
// count), and it holds the mark that the install wrote into it when it made it, of that user's as
// well, with one link and writable by no one else (no one else can have written into the folder),
// which names the folder's name (the install gives the mark its new name each time it renames
// the folder, naming both while it renames) and the run that made it; or, where a run was cut off
// between the make of its folder and its mark, nothing but an unfinished mark (such a folder holds
// nothing to lose). A folder of the owner's is no proof: a member of a group may move a folder that
// others may write, or a folder of the victim's own, into a register folder that the group may
// write, the sticky bit notwithstanding; and one who may write the register folder may rename the
// install's own folders among its names (then the next run would delete old tables as left over),
// which the mark's name shows. It takes a table out as new only where the
// record shows that the install moved that very file in: the same device, inode and birth time
// (compared before the file is read, so a copy is refused unread), size and checksum. A record of
// a version that noted no birth time shows none. Any other table (one copied in by hand after a
// cut, even one byte for byte like the new one), a file that would be put back over one in the
// folder (any case of its name; it is named as the folder lists it), a state name that is no
// folder, a state folder without that proof (named with its owner and what to do), a record that
// neither the caller nor the folder's owner made, a folder of another owner inside one, and two
// state names at once stop it before it changes anything, and everything found stays where it is.
// Old files go back without replacing anything. So old and new tables never lie side by side, no
// table that the install did not make is ever taken for a new one, nothing of another user's is
// taken for the install's own, and a program start in between opens whole registers only: it finds
// a table missing and says so, or (cut after the last new table came in) opens the six new ones.
//
// The install holds the aside folder that it makes by its descriptor from the make on, and does
// every step inside it (the record, the old files going aside and coming back, its removal)
// through that descriptor; it renames the folder by its state name only while that name leads to
// the folder held, and goes on only where the new name does so after the rename. A name that
// leads elsewhere meanwhile is left as it is and named in the failure.
//
// Every step works relative to the folder held by its descriptor (door.h): the path is walked
// once, and the state folders are entered without following a link. One install works in a
// folder at a time: the caller holds the folder's lock (makedatabase.h) for the whole of it.
//
// A flush that fails fails the step that relies on it, as any other failure does, under the
// program's one rule for flushes (platform/sys/flush.h). On a file system without
// RENAME_NOREPLACE (some network file systems) a state folder is renamed once its new name is
// seen to be free; only this install works in the folder then.
// Root's install in a folder of another user's gives every folder and file it makes there to that
// user, so that the folder stays that user's whole. The new tables go in with mode 0644 whatever
// the umask (set through the descriptor that reads each one for the record); the folders that the
// install makes keep no access list that the target's default list gave them
// (platform::make_held_folder), so nothing made in them takes one.

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/sys/door.h"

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
  // The folder's name led elsewhere by the time it was to go (another put something there, which
  // stays): the folder held was emptied, but its name is not the install's to remove.
  bool name_taken = false;
};

// Why an install failed. When putting the old files back failed as well, `recovery` says why, and
// the old files stay in the folder `kept` for the next run's recover() (empty where they are back
// and only the last flush failed). A recovery of step Commit says that the install could not go
// back from "-done": the next run keeps the new tables.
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
  // Called after each rename of a state folder, before the install looks where the new name leads.
  // Empty in the program; tests race the install there.
  using Renamed = std::function<void()>;

  // `tables`: the file names of the tables (e.g. "TKME.DBF"), matched in the folder without
  // regard to case; `leftovers`: further names that go with the old tables (work files of earlier
  // runs). Every file ending in ".ntx" goes with them as well.
  TableInstall(std::filesystem::path folder, std::vector<std::string> tables, std::vector<std::string> leftovers,
               Announce announce = {}, BeforeChange before_change = {});
  // The same for a folder held already.
  TableInstall(platform::Folder folder, std::vector<std::string> tables, std::vector<std::string> leftovers,
               Announce announce = {}, BeforeChange before_change = {});

  // Puts back what an install that was cut off left aside and removes what a finished one left.
  // Nothing when the folder is in order afterwards.
  std::optional<InstallFailure> recover();

  // Moves the tables of `work` (one file of each table name) into the folder; the folder's old
  // tables, index files and leftovers are gone afterwards (or wait in "-done": left_over()). On
  // failure the folder is as it was, unless putting the old files back failed too.
  std::optional<InstallFailure> install(const std::filesystem::path& work);
  std::optional<InstallFailure> install(const platform::Folder& work);
  // A file of the folder and its owner.
  struct OwnedFile {
    std::string name;
    uid_t owner = 0;
  };
  // The old files that install() would move aside but that the folder's sticky bit keeps the
  // caller from moving: in such a folder only a file's owner, the folder's owner and root may
  // rename a file, so these are another user's where the caller is neither root nor the folder's
  // owner. Sorted by name; empty where there are none, nothing (errno set) where the folder cannot
  // be opened or listed.
  std::optional<std::vector<OwnedFile>> kept_by_sticky_bit();
  // What the last install() could not remove once it succeeded: the folder "-done" with the old
  // files (step RemoveOld), which the next recover() removes; nothing when everything went.
  const std::optional<InstallStepFailure>& left_over() const { return left_over_; }
  // The run whose marks the install writes into the folders it makes (new_install_run).
  const std::string& run() const { return run_; }
  // Sets what is called after each rename of a state folder (Renamed).
  void on_rename(Renamed renamed) { renamed_ = std::move(renamed); }

 private:
  using Step = InstallStepFailure::Step;
  // Opens the folder (once) when it was given by its path.
  std::optional<InstallFailure> hold();
  bool goes_aside(std::string_view name) const;
  // The table name that a file name of the folder stands for (without regard to case).
  const std::string* table_of(std::string_view name) const;
  // The regular files of a folder that `pick` picks, sorted (named in a message in this order).
  template <class Pick>
  std::optional<std::vector<std::string>> files_in(const platform::Folder& folder, Pick pick) const;
  // The record of the new tables in `work`: a line of name, size, checksum, device, inode and
  // birth mark for each table.
  std::optional<InstallFailure> record_of(const platform::Folder& work, std::string& record) const;
  std::optional<InstallFailure> move_aside(const std::string& record);
  std::optional<InstallFailure> move_in(const platform::Folder& work);
  // A state name that is there but no folder (a file, a symbolic link), a state folder (or its
  // record) that is not the install's own, or one that holds a folder of another owner.
  std::optional<InstallFailure> state_problem(std::string_view state) const;
  // Two state names at once, which no install leaves (each state's folder is renamed into the
  // next): the later one is named.
  std::optional<InstallFailure> states_together() const;
  // The tables among `fresh` (of the folder) that "-old-complete" cannot show to be new.
  std::optional<InstallFailure> unproven_new(const platform::Folder& complete,
                                             const std::vector<std::string>& fresh) const;
  // The old files of the state folder `aside` that would come back over a name in the folder (in
  // any case), but for the names in `leaving` (the new tables that go before) and for the very
  // file that lies aside (a rename on a file system without RENAME_NOREPLACE links it into its
  // new place first): the first is named.
  std::optional<InstallFailure> in_the_way(const platform::Folder& aside, std::string_view state,
                                           const std::vector<std::string>& leaving) const;
  // The recovery from "-old-complete": the new tables out, then the folder renamed to "-old".
  // `complete` is the held folder as its new name "-old" reaches it afterwards.
  std::optional<InstallFailure> take_new_out(platform::Folder& complete);
  // The recovery from "-old": every old file back, then the folder removed.
  std::optional<InstallFailure> put_back(const platform::Folder& aside);
  // Settles the held aside folder `aside`, found at (or last given) the state name `state`: takes
  // the new tables out and puts the old files back, or removes the old files of a finished one.
  std::optional<InstallFailure> settle(platform::Folder aside, std::string_view state);
  // Where the old files stay after a failed put-back: the state name that leads to the held aside
  // folder (or the path it was made at); nothing where no old file is left in it.
  std::filesystem::path kept_in(const platform::Folder& aside) const;
  // Renames the held state folder `held` from `from` to `to`, never over anything, while `from`
  // leads to it, and checks that `to` then does; nothing, or why not (naming the path).
  std::optional<std::string> rename_state(const platform::Folder& held, std::string_view from, std::string_view to,
                                          bool& moved) const;
  // The held folder `held` as its name `name` in the folder reaches it now (its messages name it so).
  platform::Folder named(const platform::Folder& held, std::string_view name) const;
  // Flushes an open table, or a folder, to disk: the step's failure, naming `shown`, where it
  // failed.
  std::optional<InstallFailure> flush(int fd, Step step, std::string file, const std::filesystem::path& shown) const;
  std::optional<InstallFailure> flush(const platform::Folder& folder, Step step, std::string file) const;
  // Removes the held state folder `held` with what the install put there, and its name `state`
  // where that still leads to it (platform::remove_own_tree).
  bool remove_state(const platform::Folder& held, std::string_view state, std::string& error) const;
  void announce(InstallPhase phase) const;
  void before_change() const;
  platform::Place inside(std::string_view name) const;
  std::filesystem::path path_of(std::string_view name) const;

  std::filesystem::path path_;
  std::optional<platform::Folder> folder_;
  std::string run_;
  std::vector<std::string> tables_;
  std::vector<std::string> leftovers_;
  Announce announce_;
  BeforeChange before_change_;
  Renamed renamed_;
  std::optional<InstallStepFailure> left_over_;
  // The aside folder that install() made, held, and the state name it last gave it.
  std::optional<platform::Folder> aside_;
  std::string_view aside_state_;
};

// The run that an install's marks name: the user and the process that run it, and when it began.
std::string new_install_run();

// Opens the install's folder `name` (a state folder, the work folder) found in `target` without
// following a link, and takes it for an install's own only on the proof above (owner, mode, no
// folder in it, the mark naming `name`; a folder of another owner inside it is named as
// platform::not_own_tree names it). Nothing when it is missing (error empty, errno ENOENT), is no
// folder (named with its kind, owner and mode), or lacks the proof; error then names it with its
// owner and mode, and what to do: a folder of a run's found under another of the run's names is
// named with the name and run its mark gives. An install takes nothing for its own that another
// user may have put in its place.
std::optional<platform::Folder> open_install_folder(const platform::Folder& target, std::string_view name,
                                                    std::string& error);
// Makes the install's folder `name` (the aside folder, the work folder) in `target`, held from the
// make on (platform::make_held_folder; `made` is called between the make and the hold), and writes
// the install's mark into it, naming `name` and the run `run`: no one but its owner may write it,
// whatever the umask and the target's group (a setgid target passes on its group, not its group's
// write), so no one else can move anything into it; root's folder in another user's target is that
// user's. Nothing, with error naming it, where it could not be made (a name in the way fails with
// EEXIST) or what stands there by the hold is not the folder made.
std::optional<platform::Folder> make_install_folder(const platform::Folder& target, std::string_view name,
                                                    std::string_view run, std::string& error,
                                                    const std::function<void()>& made = {});
// Renames the held install folder `held` in `target` from `from` to `to`, never over anything,
// while `from` leads to it: its mark gives both names while it goes, and `to` alone once the
// rename is on disk and `to` is seen to lead to it (`renamed`, where given, is called between the
// rename and that look). Nothing, or why not (naming the path): a name that leads elsewhere is left
// as it is. `moved` (where given) tells whether the folder stands at `to` (seen there), also where
// the flush or the mark after the rename failed.
std::optional<std::string> rename_install_folder(const platform::Folder& target, const platform::Folder& held,
                                                 std::string_view from, std::string_view to,
                                                 const std::function<void()>& renamed = {}, bool* moved = nullptr);
// Removes the install's folder `held` (found at or made as `place`) with what is in it, through its
// descriptor, and its name where that still leads to it (platform::remove_own_tree). Its mark goes
// last: where the removal stops, the next run still takes the folder for a run's own.
bool remove_install_folder(const platform::Folder& held, const platform::Place& place, std::string& error);

}  // namespace bx::core
