#pragma once
// The check of a folder in which a shell script changes files by their names (scripts/register).
// A shell cannot hold what it makes by a descriptor: every step of the script goes through the
// names again. So such a folder is fit only where no user but the caller and root can put
// anything at those names: the folder and every folder on the way to it belong to root or the
// caller, and no one else may write them (on the way, the sticky bit is enough, as in /tmp; in
// the folder itself it is not, since it leaves new names free to everyone). Every way to write
// counts (platform::other_writer): the mode's bits, each entry of an access list that lets
// another user or group write, and each such entry of a default list, which what the script
// makes there would take (on the way too: the sticky bit does not cover it). A group that holds
// no one but the caller counts as the caller's own, as door.h says.

#include <filesystem>
#include <string>

namespace bx::tools::lockfile {

enum class FolderVerdict {
  Fit,              // the script may work in the folder
  Failed,           // the folder could not be reached or made
  OthersMayChange,  // a user other than the caller and root may change it or a folder on its way
  NotWritable,      // the caller may not write it
};

struct FolderJudgement {
  FolderVerdict verdict = FolderVerdict::Failed;
  // Where fit: the folder's path as the system names it (absolute, without links), by which the
  // script reaches the very folder judged.
  std::filesystem::path folder;
  // Where not fit: why (CP1252), naming the folder, its owner and mode.
  std::string reason;
};

// Judges the folder that `path` leads to, walked as the door walks it (door.h: a link that
// another user may have put there, or a step into another user's things from a third user's, is
// refused), then the folder and each folder above it. With `make`, a folder that is missing is
// made, with mode 0755 whatever the umask (so that every user may read what the script puts
// there), once the deepest folder of the path that stands has been judged fit as the folder
// itself would be; without it, a missing folder fails.
FolderJudgement judge_script_folder(const std::filesystem::path& path, bool make);

}  // namespace bx::tools::lockfile
